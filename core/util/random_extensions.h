#pragma once

#include "engine/util/random.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <numeric>
#include <ranges>
#include <stdexcept>
#include <vector>

namespace Velkor {

// One element drawn uniformly from the game's random source. The sequence must not be empty:
// an empty one throws std::invalid_argument.
template <std::ranges::forward_range R>
std::ranges::range_value_t<R> PickRandom(R&& sequence) {
    const auto count = std::distance(std::ranges::begin(sequence), std::ranges::end(sequence));
    if (count == 0) throw std::invalid_argument("[RandomExtensions:PickRandom] the sequence is empty.");
    const int index = engine::Random::Range(0, static_cast<int>(count));
    return *std::ranges::next(std::ranges::begin(sequence), index);
}

// A copy of the sequence ordered by a fresh random key per element (sort by key, ties keep order).
template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> MakeShuffle(R&& sequence) {
    using T = std::ranges::range_value_t<R>;
    std::vector<T> items;
    for (auto&& item : sequence) items.push_back(item);
    std::vector<float> keys(items.size());
    for (float& key : keys) key = engine::Random::Value();

    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

    std::vector<T> shuffled;
    shuffled.reserve(items.size());
    for (std::size_t i : order) shuffled.push_back(std::move(items[i]));
    return shuffled;
}

}  // namespace Velkor
