#pragma once

#include "core/types/skill_enums.h"
#include "rules/skills/skill_settings.h"

#include <glm/glm.hpp>

#include <memory>

namespace Velkor {

class PlayerView;

// What the controls need of a pilot view beyond what the view keeps: its character's skill and
// body reach, read from the character's settings (a fresh character's values without them).
Skills::SkillId PilotSkillId(const PlayerView& pilot);
float PilotCollideRange(const PlayerView& pilot);
std::shared_ptr<Skills::SkillBaseSettings> PilotSkillSettings(const PlayerView& pilot);
// Where the body stands, and its heading in degrees (clockwise from +z).
glm::vec3 PilotPosition(const PlayerView& pilot);
float PilotHeading(const PlayerView& pilot);

}  // namespace Velkor
