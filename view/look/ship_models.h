#pragma once

#include "core/types/game_enums.h"
#include "engine/render/mesh.h"

#include <glm/glm.hpp>

#include <vector>

namespace Velkor {

// The top-view outline of each ship, nose along +z, in world units.
std::vector<glm::vec2> ShipOutline(CharacterId character);

// One ship as one mesh (so it is one draw): the hull in `hull`, a rim and the accent part in
// `trim` (the team's colour), a dark cockpit. Colours sit in the vertices.
engine::MeshData MakeShip(CharacterId character, glm::vec4 hull, glm::vec4 trim);

}  // namespace Velkor
