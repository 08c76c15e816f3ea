#pragma once

#include "match/context/match_context.h"

#include <memory>

namespace Velkor {

struct PlayerData;

// The person's seat from the signed-in account and its selected character: what they bring to a
// room. Defaults when no one is signed in.
std::shared_ptr<PlayerData> MakeUserSeat();

// A match played on this device against computer players, as the game has always played them: the
// authority, the person's seat, the local arbiter, the application's random stream and entity ids.
MatchContext SoloMatchContext();

}  // namespace Velkor
