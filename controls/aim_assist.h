#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <vector>

namespace Velkor {

class GameManagerView;
class PlayerView;

// Keys and a d-pad give eight headings, 45 degrees apart, and most of the arena lies between them.
// A shot aimed with them turns toward the enemy (or aim target) nearest the heading by angle within
// kAimAssistConeDegrees, so every point is reachable; with none inside, it goes where the keys say.
// Half the gap between two headings plus a margin: whatever lies between two of them is caught.
inline constexpr float kAimAssistConeDegrees = 30.0f;

// Marks a scene object that a shot may be aimed at besides the enemies (the tutorial's practice ships).
class AimAssistTarget : public engine::Component {};

// `heading` (x, z) turned toward the point of `points` nearest it by angle within `coneDegrees`.
glm::vec2 AssistedAim(glm::vec2 heading, glm::vec3 from, const std::vector<glm::vec3>& points,
                      float coneDegrees = kAimAssistConeDegrees);

// What `pilot` may aim at: the enemies it can see and still in play, and the scene's aim targets.
std::vector<glm::vec3> AimPoints(const GameManagerView& match, const PlayerView& pilot);

}  // namespace Velkor
