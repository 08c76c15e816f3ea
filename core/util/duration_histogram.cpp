/*
 * Add counts each duration in a bucket and tracks the largest; Percentile then walks the counts
 * from the shortest bucket until enough samples are covered. Individual samples are not kept, so
 * results are only as fine as the bucket width.
 */
#include "core/util/duration_histogram.h"

#include <algorithm>
#include <cmath>

namespace Velkor {
namespace {

double RoundedMs(std::chrono::nanoseconds d) { return std::round(std::chrono::duration<double, std::milli>(d).count() * 100.0) / 100.0; }

}  // namespace

// A bucket of at least 1 ns avoids dividing by zero, and one bucket always exists. The defaults,
// 50 µs over 2 s, give 40,000.
DurationHistogram::DurationHistogram(Duration bucket, Duration range)
    : bucket_(std::max(bucket, Duration(1))), counts_(static_cast<std::size_t>(std::max<Duration::rep>(1, range / bucket_))) {}

void DurationHistogram::Add(Duration d) {
    d = std::max(d, Duration(0));
    const auto index = static_cast<std::size_t>(d / bucket_);
    ++counts_[std::min(index, counts_.size() - 1)];
    ++count_;
    max_ = std::max(max_, d);
}

void DurationHistogram::Clear() {
    std::fill(counts_.begin(), counts_.end(), 0);
    count_ = 0;
    max_ = Duration(0);
}

DurationHistogram::Duration DurationHistogram::Percentile(double p) const {
    if (count_ == 0) return Duration(0);
    // The rank of the sample asked for, from 1: the smallest that `p` of the samples reach.
    const auto rank = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(count_))));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        seen += counts_[i];
        // A lone 70 µs sample in 50 µs buckets has the upper edge 100 µs, which the cap lowers to
        // 70. The last bucket has no real upper edge, so it answers the maximum.
        if (seen >= rank) return i + 1 == counts_.size() ? max_ : std::min(max_, bucket_ * static_cast<Duration::rep>(i + 1));
    }
    return max_;
}

double DurationHistogram::PercentileMs(double p) const { return RoundedMs(Percentile(p)); }
double DurationHistogram::maxMs() const { return RoundedMs(max_); }

}  // namespace Velkor
