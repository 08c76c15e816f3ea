#pragma once

#include <glm/glm.hpp>

#include <optional>

namespace Velkor {

class GameManagerView;

// Where the ray from the match's main camera through a pixel of the screen (top-left origin, y
// down) meets the arena's floor plane (y = 0); none without a camera or when it looks away.
std::optional<glm::vec3> CursorOnArena(const GameManagerView& match, glm::vec2 cursor, glm::vec2 screen);
// The screen the cursor is on: the interface's when there is one, else the match view's.
glm::vec2 MatchScreenSize(const GameManagerView& match);

}  // namespace Velkor
