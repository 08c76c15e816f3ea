#pragma once

#include "engine/util/enum_names.h"

// Enumerations shared by the match, its records and the profile. The integer codes are what
// the room and the saved profile store, so they never change once shipped.
namespace Velkor {

VELKOR_ENUM(GameMode, None = -1, LastManStanding = 0, TeamSoccer = 1, Tutorial = 2, DodgeBall = 3,
            TestLab = 4, Max = 5)

VELKOR_ENUM(GameState, None = -1, Initializing = 0, Finding = 1, Waiting = 2, Ready = 3, CountDown = 4,
            Playing = 5, Win = 6, Defeat = 7, Draw = 8, Reset = 9, Goal = 10, Max = 11)

VELKOR_ENUM(Team, None = -1, Blue = 0, Red = 1)

VELKOR_ENUM(BallState, None = -1, Normal = 0, Captured = 1, Goal = 2)

VELKOR_ENUM(PlayerState, None = -1, Idle = 0, Capturing = 1, CaptureCooltime = 2, Shooting = 3,
            ShootCooltime = 4, Die = 5, NotPlaying = 6, Max = 7)

VELKOR_ENUM(CharacterId, None = -1, Bomber = 0, Defender = 1, Cruiser = 2, Fighter = 3, Stealth = 4,
            Jumper = 5)

// No None: an effect event always names a real effect.
VELKOR_ENUM(PlayerEffectId, Invincibility = 0, Stealth = 1, Stun = 2, Root = 3, Channeling = 4,
            RootedChanneling = 5, Shield = 6, Blitz = 7)

}  // namespace Velkor
