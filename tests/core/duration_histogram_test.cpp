/*
 * Feeds small sets of known durations to a histogram and checks the percentile, count and largest
 * value it reports, starting from an empty histogram for each table row.
 */
#include "core/util/duration_histogram.h"

#include <gtest/gtest.h>

#include <vector>

namespace Velkor {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

std::vector<microseconds> Repeat(int n, microseconds d) { return std::vector<microseconds>(static_cast<std::size_t>(n), d); }

std::vector<microseconds> Join(std::vector<microseconds> a, const std::vector<microseconds>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Buckets of 1 ms up to 10 ms: a percentile is the upper edge of its sample's bucket, at most the
// largest sample, and past the range it is the largest sample.
TEST(DurationHistogram, PercentilesAreTheBucketEdgeOfTheRankedSample) {
    // Median of five: 0.5 x 5 = 2.5 rounds up to rank 3, the 2100 us sample, whose bucket ends at
    // 3000 us. For p99 of a hundred the rank is 99, so one slow sample stays out and two bring in
    // 9000 us. A lone 2500 us sample would give 3000 us by its bucket, but the largest sample caps
    // it.
    const struct {
        const char* what;
        std::vector<microseconds> samples;
        double p;
        microseconds expected;
    } cases[] = {
        {"no samples", {}, 0.99, microseconds(0)},
        {"one sample is every percentile", {microseconds(2500)}, 0.5, microseconds(2500)},
        {"the median of five", {microseconds(100), microseconds(1100), microseconds(2100), microseconds(3100), microseconds(4100)}, 0.5, microseconds(3000)},
        {"p99 of a hundred is the 99th, not the one slow sample", Join(Repeat(99, microseconds(500)), {microseconds(9000)}), 0.99, microseconds(1000)},
        {"p99 of a hundred with two slow ones", Join(Repeat(98, microseconds(500)), Repeat(2, microseconds(9000))), 0.99, microseconds(9000)},
        {"the top is the largest", Join(Repeat(10, microseconds(500)), {microseconds(4200)}), 1.0, microseconds(4200)},
        {"past the range", Join(Repeat(1, microseconds(500)), {microseconds(50000)}), 0.99, microseconds(50000)},
        {"a negative duration counts as none", {microseconds(-300)}, 0.5, microseconds(0)},
    };
    for (const auto& c : cases) {
        DurationHistogram h(milliseconds(1), milliseconds(10));
        for (auto d : c.samples) h.Add(d);
        EXPECT_EQ(h.Percentile(c.p), c.expected) << c.what;
        EXPECT_EQ(h.count(), c.samples.size()) << c.what;
    }
}

TEST(DurationHistogram, ClearForgetsEverySample) {
    DurationHistogram h(milliseconds(1), milliseconds(10));
    h.Add(milliseconds(7));
    // Clear must drop the largest sample as well as the counts: with 7 ms still held as the cap,
    // 300 us would read as its bucket edge, 1000 us.
    h.Clear();
    h.Add(microseconds(300));
    EXPECT_EQ(h.count(), 1u);
    EXPECT_EQ(h.max(), microseconds(300));
    EXPECT_EQ(h.Percentile(1.0), microseconds(300));
    EXPECT_DOUBLE_EQ(h.PercentileMs(0.5), 0.3);
}

}  // namespace
}  // namespace Velkor
