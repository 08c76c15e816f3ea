#pragma once

#include "core/startup/singleton.h"
#include "engine/math/plane.h"
#include "match/arena/game_layers.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {
class GameObject;
class Collider;
}  // namespace engine

namespace Velkor {

struct WallHitData {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    engine::GameObject* object = nullptr;
};

// The arena of a match scene: its floor and four walls, and the two long walls' planes (top at +z,
// bottom at -z, normals into the arena) used for bank shots.
class MapManager : public Singleton<MapManager> {
public:
    static constexpr int WallLayer = GameLayers::WallMask;

    engine::GameObject* floor = nullptr;
    engine::GameObject* topWall = nullptr;
    engine::GameObject* bottomWall = nullptr;
    engine::GameObject* leftWall = nullptr;
    engine::GameObject* rightWall = nullptr;
    engine::Plane TopPlane;
    engine::Plane BottomPlane;

    // Planes come from the walls' positions; the scene sets the walls before calling it.
    void ComputePlanes();

    // Where a straight shot from `source` must bounce off the nearer long wall to reach `target`.
    std::optional<glm::vec3> CalculateBouncePoint(glm::vec3 source, glm::vec3 target) const;
    // The first wall a ray from `startPos` along (direction.x, 0, direction.y) meets within 1000 units.
    // It asks the physics world, so it needs no arena of its own.
    static std::optional<WallHitData> GetWallHitData(glm::vec3 startPos, glm::vec2 direction);
};

}  // namespace Velkor
