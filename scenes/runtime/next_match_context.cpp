/*
 * Passes a context to the next match scene through two slots kept per application: one used once,
 * and a factory for when that is empty.
 */
#include "scenes/runtime/next_match_context.h"

#include "engine/loop/app_local.h"
#include "match/context/online_match_context.h"
#include "match/context/solo_match_context.h"
#include "rules/modes/game_mode_manager.h"

#include <optional>

namespace Velkor {
namespace {
const engine::AppLocal<std::optional<MatchContext>> g_next;
const engine::AppLocal<std::function<MatchContext(GameMode)>> g_default;
}  // namespace

void SetNextMatchContext(MatchContext context) { *g_next.Find() = std::move(context); }

void SetDefaultMatchContext(std::function<MatchContext(GameMode)> make) { *g_default.Find() = std::move(make); }

void UseMenuMatchContexts(bool online) {
    SetDefaultMatchContext([online](GameMode m) {
        auto* modes = GameModeManager::Instance();
        auto settings = modes ? modes->GetModeSetting(m) : nullptr;
        // A mode whose settings can't be found is played here, even when online.
        if (online && settings && settings->supportNetwork) return OnlineMatchContext();
        MatchContext offline = SoloMatchContext();
        offline.computerSeatsTrickleIn = false;
        return offline;
    });
}

MatchContext TakeNextMatchContext(GameMode mode) {
    auto& next = *g_next.Find();
    if (next) {
        MatchContext context = std::move(*next);
        // A moved-from optional still holds a value; without the reset the following match would
        // be given an emptied context.
        next.reset();
        return context;
    }
    const auto& make = *g_default.Find();
    return make ? make(mode) : SoloMatchContext();
}

}  // namespace Velkor
