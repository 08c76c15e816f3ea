#pragma once

#include "view/look/arena_look.h"

#include <glm/glm.hpp>

#include <optional>

namespace Velkor {

struct ArenaWallHit {
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

// The first wall met going from `start` along (direction.x, 0, direction.y), within 1000 units.
// The view side cannot ray-cast the match's walls, so this walks the arena's own rectangle (and
// the goal mouths, whose back walls stand `goalDepth` further out).
std::optional<ArenaWallHit> ArenaWallHitData(const ArenaLayout& arena, glm::vec3 start, glm::vec2 direction);

}  // namespace Velkor
