/*
 * Builds the context of a follower: no authority, the person's seat and a network arbiter. Random
 * stream and entity ids stay unset, which selects the application's.
 */
#include "match/context/online_match_context.h"

#include "arbiter/network/game_arbiter_network.h"
#include "engine/scene/game_object.h"
#include "match/context/solo_match_context.h"

namespace Velkor {

MatchContext OnlineMatchContext() {
    MatchContext context;
    context.authority = false;
    context.makeLocalSeat = MakeUserSeat;
    context.arbiterFactory = [](engine::GameObject& host) -> GameArbiter* {
        return host.AddComponent<GameArbiterNetwork>();
    };
    return context;
}

}  // namespace Velkor
