#pragma once

#include "match/context/match_context.h"

#include <memory>

namespace Velkor {

class ReplayPlayer;
class GameRuntime;

// A match scene that follows a replay's room: no seat, no simulation, the player's clock.
MatchContext WatchMatchContext(std::shared_ptr<ReplayPlayer> player);

// Loads the scene of the replay's mode to watch it in the runtime's application, now. Throws
// std::runtime_error when the mode has no scene.
void BeginWatching(GameRuntime& runtime, std::shared_ptr<ReplayPlayer> player);
// The scene again at the end of this frame, from the watched replay's moment: its views start
// afresh, as after a seek back in time they must.
void RewatchAtItsMoment();

// The replay the current application watches; none when it plays.
std::shared_ptr<ReplayPlayer> CurrentWatch();
void SetCurrentWatch(std::shared_ptr<ReplayPlayer> player);

}  // namespace Velkor
