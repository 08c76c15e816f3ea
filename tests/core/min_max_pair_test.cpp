/*
 * Checks a pair of floats used as a range: clamping, width, midpoint and random draws between its
 * ends.
 */
#include "core/util/min_max_pair.h"

#include "engine/util/random.h"

#include <gtest/gtest.h>

namespace {

using Velkor::MinMaxPair;

TEST(MinMaxPairTest, ClampKeepsValuesInTheRange) {
    const MinMaxPair range{2.0f, 5.0f};
    struct Case {
        float value, expected;
    };
    for (const Case c : {Case{-1.0f, 2.0f}, Case{2.0f, 2.0f}, Case{3.5f, 3.5f}, Case{5.0f, 5.0f}, Case{9.0f, 5.0f}})
        EXPECT_EQ(range.Clamp(c.value), c.expected) << c.value;
}

TEST(MinMaxPairTest, GapAndMean) {
    const MinMaxPair range{-2.0f, 6.0f};
    // 6 - (-2) is 8; the negative lower end would expose a width taken from absolute values.
    EXPECT_FLOAT_EQ(range.Gap(), 8.0f);
    EXPECT_FLOAT_EQ(range.Mean(), 2.0f);
}

TEST(MinMaxPairTest, RandomValueStaysInsideAndSpreadsOverTheRange) {
    engine::Random::Seed(3);
    const MinMaxPair range{1.0f, 2.0f};
    // Each starts at the opposite end of the range, so the draws have to pull them apart.
    float lowest = 2.0f, highest = 1.0f;
    for (int i = 0; i < 500; ++i) {
        const float v = range.RandomValue();
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 2.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 1.1f);
    EXPECT_GT(highest, 1.9f);
    // With equal ends only one result is possible.
    EXPECT_EQ((MinMaxPair{4.0f, 4.0f}.RandomValue()), 4.0f);
}

}  // namespace
