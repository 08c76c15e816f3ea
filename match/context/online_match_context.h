#pragma once

#include "match/context/match_context.h"

namespace Velkor {

// A match in an online room the server runs: this side follows the room and writes only its
// person's input, through the network arbiter.
MatchContext OnlineMatchContext();

}  // namespace Velkor
