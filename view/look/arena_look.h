#pragma once

#include "engine/render/mesh.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine {
class GameObject;
}

namespace Velkor {

// The arena's size as the match builds it, so the look matches the walls the ball bounces off.
struct ArenaLayout {
    float halfLength = 50.0f;  // along x; the goals sit at -x (blue) and +x (red)
    float halfWidth = 30.0f;   // along z
    float wallThickness = 4.0f;
    float goalHalfWidth = 10.0f;
    float goalDepth = 4.0f;
    bool goals = true;
};

// The floor's slab in pieces about as wide as the ball's light reaches, so the few it lights are
// the only ones drawn with it; then the grid and lines over it as one mesh. Coloured in their
// vertices.
std::vector<engine::MeshData> MakeArenaFloorTiles(const ArenaLayout& layout);
engine::MeshData MakeArenaMarkings(const ArenaLayout& layout);
// The walls' bodies (lit), a mesh each so the ball's light reaches only those near it. Their
// glowing inner edges are blue on the blue half and red on the red half when the arena has goals;
// `oneColor` paints every edge the same and `width` widens them (a goal lights them up).
std::vector<engine::MeshData> MakeArenaWalls(const ArenaLayout& layout);
engine::MeshData MakeArenaEdges(const ArenaLayout& layout, std::optional<glm::vec4> oneColor = std::nullopt, float width = 0.35f);

// The arena's scene objects under `parent`, for everything that never moves.
engine::GameObject* BuildArenaLook(const ArenaLayout& layout, engine::GameObject* parent);

}  // namespace Velkor
