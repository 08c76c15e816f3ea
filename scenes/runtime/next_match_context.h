#pragma once

#include "core/types/game_enums.h"
#include "match/context/match_context.h"

#include <functional>

namespace Velkor {

// The context the next match scene of the current application is built with. A scene load has no
// arguments, so whoever starts a match that is not a solo one on this device sets it first.
void SetNextMatchContext(MatchContext context);
// What a match started with no context set is built with; none: a solo match on this device. A
// program playing online sets it so the main menu's play buttons find online rooms.
void SetDefaultMatchContext(std::function<MatchContext(GameMode)> make);
// The menu's play buttons: with a server, online rooms for the modes played online; the others
// (and everything without a server) here, with every computer seat taken at once, as nobody is
// being found.
void UseMenuMatchContexts(bool online);
// The context set for the next match of `mode`, once; else the default.
MatchContext TakeNextMatchContext(GameMode mode);

}  // namespace Velkor
