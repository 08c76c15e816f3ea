#pragma once

#include <cmath>

namespace engine {

// An angle in degrees folded into [0, 360); a tiny negative angle that rounds up to 360 becomes 0.
inline float WrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f) w += 360.0f;
    return w >= 360.0f ? 0.0f : w;
}

}  // namespace engine
