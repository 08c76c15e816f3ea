#include "controls/arena_wall_hit.h"

#include <cmath>
#include <limits>

namespace Velkor {
namespace {

constexpr float kReach = 1000.0f;

// Distance along a unit `d` from `p` to the plane coordinate `wall` on one axis; none going away.
float ToWall(float p, float d, float wall) {
    if (d == 0.0f) return std::numeric_limits<float>::infinity();
    const float t = (wall - p) / d;
    return t >= 0.0f ? t : std::numeric_limits<float>::infinity();
}

}  // namespace

std::optional<ArenaWallHit> ArenaWallHitData(const ArenaLayout& arena, glm::vec3 start, glm::vec2 direction) {
    const float length = glm::length(direction);
    if (!(length > 0.0f)) return std::nullopt;
    const glm::vec2 d = direction / length;
    const glm::vec2 p(start.x, start.z);
    const float side = ToWall(p.y, d.y, d.y > 0.0f ? arena.halfWidth : -arena.halfWidth);
    float end = ToWall(p.x, d.x, d.x > 0.0f ? arena.halfLength : -arena.halfLength);
    if (arena.goals && std::isfinite(end) && std::abs(p.y + d.y * end) < arena.goalHalfWidth) {
        // Through the goal mouth to its back wall, unless a post's side is met first.
        const float back = ToWall(p.x, d.x, d.x > 0.0f ? arena.halfLength + arena.goalDepth : -arena.halfLength - arena.goalDepth);
        const float post = ToWall(p.y, d.y, d.y > 0.0f ? arena.goalHalfWidth : -arena.goalHalfWidth);
        end = std::min(back, post > end ? post : std::numeric_limits<float>::infinity());
    }
    const float t = std::min(side, end);
    if (!(t <= kReach)) return std::nullopt;
    const glm::vec2 at = p + d * t;
    return ArenaWallHit{{at.x, start.y, at.y}, t};
}

}  // namespace Velkor
