#pragma once

namespace Velkor {

// Lets the match attach the computer player of its mode to every computer seat.
void InstallComputerPlayers();

}  // namespace Velkor
