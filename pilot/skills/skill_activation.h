#pragma once

#include <glm/vec3.hpp>

namespace Velkor {

class Player;

// Performs the caster's skill at `target` and tells whether it was used (only a used skill empties
// the gauge). What the target means depends on the skill: a direction for the laser, a point for
// the EMP and the blitz, nothing for the others.
bool ActivateSkill(Player& caster, glm::vec3 target);

}  // namespace Velkor
