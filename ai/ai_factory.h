#pragma once

#include "core/types/game_enums.h"

namespace Velkor {

class AIPlayerBase;
class Player;

// Attaches the computer player of `mode` to the pilot; none for a mode without one.
AIPlayerBase* AttachComputerPlayer(Player& pilot, GameMode mode);

// Lets the match attach the computer player of its mode to every computer seat.
void InstallComputerPlayers();

}  // namespace Velkor
