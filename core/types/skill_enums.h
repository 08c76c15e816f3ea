#pragma once

#include "engine/util/enum_names.h"

namespace Velkor::Skills {

VELKOR_ENUM(SkillId, Stealth = 0, Laser = 1, Shield = 2, Emp = 3, Bomb = 4, Blitz = 5)

// How a skill is aimed: no target (the zero vector is sent), a direction on the arena plane, or a
// point in the arena.
VELKOR_ENUM(SkillInputType, Immediate = 0, Directional = 1, TargetArea = 2)

}  // namespace Velkor::Skills
