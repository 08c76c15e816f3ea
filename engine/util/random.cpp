/*
 * Expands one 64-bit seed into four state words, steps them with shifts, xors and rotations, and
 * derives integer and float draws from the 64-bit results. Every draw advances the state, so the
 * order of calls decides the values.
 */
#include "engine/util/random.h"

#include "engine/base/current_app.h"

namespace engine {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void RandomStream::Seed(std::uint64_t seed) {
    // SplitMix moves its argument on at each call, so the four words come from different inputs
    // and cannot all be zero, a state xoshiro would never leave.
    for (auto& v : s_) v = SplitMix(seed);
}

std::uint64_t RandomStream::NextU64() {
    auto& s = s_;
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since a range from INT_MIN to INT_MAX overflows int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t x;
    do {
        x = NextU64();
    } while (x >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(x % span));
}

float RandomStream::Value() {
    // The top 24 bits divided by 2^24 - 1 make the largest draw exactly 1.
    constexpr std::uint64_t kSteps = (1ull << 24) - 1;
    return static_cast<float>(static_cast<double>(NextU64() >> 40) / static_cast<double>(kSteps));
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

RandomStream& Random::Current() {
    if (HasCurrentApp()) return CurrentAppRandom();
    // Each thread's stream starts from the same default seed.
    thread_local RandomStream own;
    return own;
}

}  // namespace engine
