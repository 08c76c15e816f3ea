/*
 * Checks picking a random element and shuffling a sequence, both fed by the engine's shared
 * generator. For exact results a test seeds the generator, makes the expected draws itself, then
 * seeds it again and calls the helper. The number and order of draws are thus part of what is
 * checked, and one extra draw in a helper could change the results.
 */
#include "core/util/random_extensions.h"

#include "engine/util/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Velkor::MakeShuffle;
using Velkor::PickRandom;

TEST(PickRandomTest, EmptySequenceIsAnError) {
    EXPECT_THROW(PickRandom(std::vector<int>{}), std::invalid_argument);
    EXPECT_THROW(PickRandom(std::list<std::string>{}), std::invalid_argument);
}

TEST(PickRandomTest, DrawsEveryElementAndNothingElse) {
    engine::Random::Seed(11);
    // A list has no access by index, so the pick must also work by stepping through the elements.
    const std::list<std::string> names{"Bomber", "Defender", "Cruiser"};
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) seen[PickRandom(names)]++;
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [name, count] : seen) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
        EXPECT_GT(count, 60) << name;  // roughly uniform: 100 expected each
    }
    EXPECT_EQ(PickRandom(std::vector<int>{42}), 42);
}

TEST(PickRandomTest, UsesTheEngineIndexDraw) {
    const std::vector<int> values{10, 11, 12, 13, 14, 15, 16};
    engine::Random::Seed(5);
    std::vector<int> expected;
    // The bound 7 is the number of elements and must be exclusive, or the index could run past the
    // end.
    for (int i = 0; i < 20; ++i) expected.push_back(values[static_cast<std::size_t>(engine::Random::Range(0, 7))]);
    engine::Random::Seed(5);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(PickRandom(values), expected[static_cast<std::size_t>(i)]);
}

TEST(MakeShuffleTest, EmptyAndSingleSequences) {
    EXPECT_TRUE(MakeShuffle(std::vector<int>{}).empty());
    EXPECT_EQ(MakeShuffle(std::vector<std::string>{"only"}), std::vector<std::string>{"only"});
}

TEST(MakeShuffleTest, OrdersByOneFreshRandomKeyPerElement) {
    std::vector<int> input(12);
    // Each value equals its own position, which lets the comparison below use a value to find its
    // key.
    std::iota(input.begin(), input.end(), 0);
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        engine::Random::Seed(seed);
        std::vector<float> keys;
        for (std::size_t i = 0; i < input.size(); ++i) keys.push_back(engine::Random::Value());
        std::vector<int> expected = input;
        // The stable sort settles equal keys by keeping their input order.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](int a, int b) { return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)]; });

        engine::Random::Seed(seed);
        const auto shuffled = MakeShuffle(input);
        EXPECT_EQ(shuffled, expected) << "seed " << seed;
        EXPECT_NE(shuffled, input) << "seed " << seed;
    }
}

}  // namespace
