/*
 * Derives the long walls' planes from the scene and answers two questions about walls: where a
 * bank shot bounces, computed from those planes, and what a ray hits, asked of the physics world.
 */
#include "match/arena/map_manager.h"

#include "core/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"

namespace Velkor {

void MapManager::ComputePlanes() {
    if (topWall) TopPlane = engine::Plane(glm::vec3(0, 0, -1), topWall->transform().position());
    if (bottomWall) BottomPlane = engine::Plane(glm::vec3(0, 0, 1), bottomWall->transform().position());
}

std::optional<glm::vec3> MapManager::CalculateBouncePoint(glm::vec3 source, glm::vec3 target) const {
    // Normals point inwards, so distances inside are positive. With walls at z 10 and -10, a
    // source at z 8 is 2 from the top and 18 from the bottom, so the top is used.
    const float top = TopPlane.GetDistanceToPoint(source);
    const float bottom = BottomPlane.GetDistanceToPoint(source);
    return Math::CalculateBouncePointOnPlane(source, target, top <= bottom ? TopPlane : BottomPlane);
}

std::optional<WallHitData> MapManager::GetWallHitData(glm::vec3 startPos, glm::vec2 direction) {
    glm::vec3 dir(direction.x, 0.0f, direction.y);
    if (glm::length(dir) <= 0.0f) return std::nullopt;
    dir = glm::normalize(dir);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(startPos, dir, 1000.0f, WallLayer, &hit)) return std::nullopt;
    return WallHitData{hit.point, hit.normal, hit.distance, hit.collider ? &hit.collider->gameObject() : nullptr};
}

}  // namespace Velkor
