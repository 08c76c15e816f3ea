#pragma once

#include <cstdint>

namespace engine {

// A uniform random stream (xoshiro256**): the same seed gives the same draws on every platform,
// which the simulator and the determinism tests rely on.
class RandomStream {
public:
    RandomStream() : RandomStream(0x5EEDull) {}
    explicit RandomStream(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint64_t NextU64();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1], both ends included.
    float Value();

private:
    std::uint64_t s_[4];
};

// The game's one uniform source: the current application's stream (a match installs its own for
// its lifetime), or with no application a stream of this thread's own.
namespace Random {
RandomStream& Current();
inline void Seed(std::uint64_t seed) { Current().Seed(seed); }
inline std::uint64_t NextU64() { return Current().NextU64(); }
inline int Range(int minInclusive, int maxExclusive) { return Current().Range(minInclusive, maxExclusive); }
inline float Range(float minInclusive, float maxInclusive) { return Current().Range(minInclusive, maxInclusive); }
inline float Value() { return Current().Value(); }
}  // namespace Random

}  // namespace engine
