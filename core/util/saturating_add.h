#pragma once

#include <concepts>
#include <limits>

namespace Velkor {

// a + b held at the type's limits: a counter that reached the top stays there, never wrapping.
template <std::integral I>
constexpr I SaturatingAdd(I a, I b) {
    I sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
}

// Adds `b` to the counter in place.
template <std::integral I>
constexpr void SaturatingAddTo(I& counter, I b) {
    counter = SaturatingAdd(counter, b);
}

}  // namespace Velkor
