#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Velkor {

// On a portrait screen the match is seen a quarter-turn round, so the arena's long side runs up
// the screen and the arena fills it, instead of lying across it as a thin strip. The turn is about
// the world's up axis through the arena's centre; landscape screens are not turned.
float PortraitTurnDegrees(glm::ivec2 screen);
glm::quat PortraitTurn(float degrees);
// A direction on the screen (x right, y up) as a direction on the arena (its x, z), for a view
// turned by `degrees`: the controls' sticks and keys push the ship the way the screen shows.
glm::vec2 ScreenToArena(glm::vec2 direction, float degrees);

}  // namespace Velkor
