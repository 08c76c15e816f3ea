/*
 * Builds the person's seat from the user manager, and the context of a match this device runs
 * itself with a local arbiter.
 */
#include "match/context/solo_match_context.h"

#include "arbiter/local/game_arbiter_local.h"
#include "engine/scene/game_object.h"
#include "profile/user/user_manager.h"

namespace Velkor {

std::shared_ptr<PlayerData> MakeUserSeat() {
    auto seat = std::make_shared<PlayerData>();
    if (auto* users = UserManager::Instance()) {
        if (const auto& user = users->CurrentUser()) {
            seat->uid = user->userId;
            seat->displayName = user->GetDisplayName();
        }
        // Account and character are read independently, so either may be missing and leave its
        // fields at their defaults.
        if (auto character = users->CurrentCharacter()) {
            seat->characterId = character->id;
            seat->characterRank = character->rank;
        }
    }
    return seat;
}

MatchContext SoloMatchContext() {
    MatchContext context;
    context.authority = true;
    context.makeLocalSeat = MakeUserSeat;
    context.arbiterFactory = [](engine::GameObject& host) -> GameArbiter* {
        return host.AddComponent<GameArbiterLocal>();
    };
    return context;
}

}  // namespace Velkor
