#include "view/player/ship_motion.h"

#include <algorithm>
#include <cmath>

namespace Velkor {
namespace {

float Hop(float t, float height) { return 4.0f * height * t * (1.0f - t); }
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

}  // namespace

float ShipMotion::Length(Kind kind) {
    switch (kind) {
        case Kind::Goal: return 0.9f;
        case Kind::Victory: return 2.1f;
        case Kind::Defeat: return 1.6f;
        case Kind::Shoot: return 0.3f;
        case Kind::None: break;
    }
    return 0.0f;
}

ShipPose ShipMotion::At(Kind kind, float t) {
    ShipPose p;
    const float length = Length(kind);
    if (length <= 0.0f || t < 0.0f || t >= length) return p;
    const float u = t / length;
    switch (kind) {
        case Kind::Goal:
            // One hop with a full turn, the turn eased out so it lands facing where it was.
            p.offset.y = Hop(u, 3.5f);
            p.angles.y = 360.0f * EaseOut(u);
            break;
        case Kind::Victory: {
            // Three hops over one full turn, rocking side to side.
            const float hop = std::fmod(u * 3.0f, 1.0f);
            p.offset.y = Hop(hop, 3.0f);
            p.angles.y = 360.0f * EaseOut(u);
            p.angles.z = 12.0f * std::sin(u * 3.0f * 6.2831853f);
            p.scale = 1.0f + 0.08f * Hop(hop, 1.0f);
            break;
        }
        case Kind::Defeat: {
            // Sags nose-down and sinks, holds, then comes back up.
            const float sag = u < 0.3f ? EaseOut(u / 0.3f) : u < 0.7f ? 1.0f
                                                                      : 1.0f - EaseOut((u - 0.7f) / 0.3f);
            p.angles.x = 28.0f * sag;
            p.angles.z = 14.0f * sag * std::sin(u * 9.0f);
            p.offset.y = -0.5f * sag;
            p.scale = 1.0f - 0.1f * sag;
            break;
        }
        case Kind::Shoot: {
            // Kicked back along its length and nose up, easing home.
            const float kick = (1.0f - u) * (1.0f - u);
            p.offset.z = -1.2f * kick;
            p.angles.x = -12.0f * kick;
            break;
        }
        case Kind::None: break;
    }
    return p;
}

void ShipMotion::Step(float deltaTime) {
    if (kind_ == Kind::None) return;
    elapsed_ += deltaTime;
    if (elapsed_ >= Length(kind_)) kind_ = Kind::None;
}

ShipPose ShipMotion::Pose(bool capturing, float time) const {
    ShipPose p = At(kind_, elapsed_);
    if (capturing) p.scale *= 1.0f + 0.07f * (0.5f + 0.5f * std::sin(time * 12.0f));
    return p;
}

}  // namespace Velkor
