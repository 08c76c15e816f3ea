#pragma once

#include "match/context/match_context.h"

#include <memory>

namespace Velkor {

class ReplayPlayer;
class GameRuntime;

// A match scene that follows a replay's room: no seat, no simulation, the player's clock.
MatchContext WatchMatchContext(std::shared_ptr<ReplayPlayer> player);

// Loads the scene of the replay's mode to watch it in the runtime's application. Throws
// std::runtime_error when the mode has no scene.
void BeginWatching(GameRuntime& runtime, std::shared_ptr<ReplayPlayer> player);

}  // namespace Velkor
