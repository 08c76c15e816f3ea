#pragma once

#include <cstdint>

namespace engine {

// The game's one uniform random source (xoshiro256**): the same seed gives the same draws on every
// platform, which the simulator and the determinism tests rely on.
namespace Random {
void Seed(std::uint64_t seed);
std::uint64_t NextU64();
// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Uniform float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
// Uniform float in [0, 1], both ends included.
float Value();
}  // namespace Random

}  // namespace engine
