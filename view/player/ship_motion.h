#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace Velkor {

// How far the ship model is moved from its rest for a moment: added to its place (world units,
// its own axes: +z is the nose), its angles (degrees) and its scale (a factor).
struct ShipPose {
    glm::vec3 offset{0.0f};
    glm::vec3 angles{0.0f};
    float scale = 1.0f;
};

// The ship's short motions for the moments the match view names: a hop with a full spin for a
// goal, three hops for a victory, a droop that recovers for a defeat, a kick back for a shot; and,
// while the capture is open, a gentle pulse. One motion plays at a time; a new one replaces it.
class ShipMotion {
public:
    enum class Kind : std::uint8_t {
        None,
        Goal,
        Victory,
        Defeat,
        Shoot
    };

    void Play(Kind kind) {
        kind_ = kind;
        elapsed_ = 0.0f;
    }
    void Step(float deltaTime);
    Kind kind() const { return kind_; }
    float elapsed() const { return elapsed_; }
    // The pose now; `capturing` adds the pulse, `time` (seconds) drives it.
    ShipPose Pose(bool capturing, float time) const;

    // How long each motion lasts (seconds); the pose is the rest once it is over.
    static float Length(Kind kind);
    // The pose of `kind` at `t` seconds into it.
    static ShipPose At(Kind kind, float t);

private:
    Kind kind_ = Kind::None;
    float elapsed_ = 0.0f;
};

}  // namespace Velkor
