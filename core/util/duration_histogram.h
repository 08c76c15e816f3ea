#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace Velkor {

// Durations counted in buckets of a fixed width, for percentiles of runs of any length in fixed
// memory. A percentile answers the upper edge of its bucket (never less than the true value), and
// anything past the last bucket counts as the largest duration seen.
class DurationHistogram {
public:
    using Duration = std::chrono::nanoseconds;

    explicit DurationHistogram(Duration bucket = std::chrono::microseconds(50), Duration range = std::chrono::seconds(2));

    void Add(Duration d);
    void Clear();
    std::uint64_t count() const { return count_; }
    Duration max() const { return max_; }
    // The duration that `p` (0 to 1) of the samples do not exceed; zero with no samples.
    Duration Percentile(double p) const;
    // The same in milliseconds, to two decimals: the figures' form in logs and reports.
    double PercentileMs(double p) const;
    double maxMs() const;

private:
    Duration bucket_;
    std::vector<std::uint64_t> counts_;
    std::uint64_t count_ = 0;
    Duration max_{0};
};

}  // namespace Velkor
