#pragma once

#include "core/types/game_enums.h"

namespace Velkor {

// Who is whose enemy, for the match's pilots and their views alike: a pilot with no team is
// everyone's enemy, and pilots of one team are allies.
inline bool TeamsAreEnemies(Team mine, Team theirs) { return theirs == Team::None || theirs != mine; }

}  // namespace Velkor
