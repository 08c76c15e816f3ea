#pragma once

#include "engine/util/enum_names.h"

namespace Velkor {

// Which typed record a GameEventData envelope carries.
VELKOR_ENUM(GameEventType, State = 0, PlayerDie = 1, Goal = 2, HitWall = 3, PlayerEffect = 4, Entity = 5,
            Shoot = 6)

// Which skill object record an Entity event carries.
VELKOR_ENUM(GameObjectType, Laser = 0, Emp = 1, Bomb = 2)

// Which typed record a PlayerInputEventData envelope carries.
VELKOR_ENUM(PlayerInputEventType, Capture = 0, Skill = 1, Ready = 2)

}  // namespace Velkor
