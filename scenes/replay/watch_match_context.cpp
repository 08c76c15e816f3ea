/*
 * Sets up a match scene that is fed by a ReplayPlayer instead of a match. The player is stored as
 * the application's current watch and also handed to the scene through the next match context,
 * whose factory gives it to a ReplayArbiter. Both must be set before the scene is loaded.
 */
#include "scenes/replay/watch_match_context.h"

#include "engine/loop/app_local.h"
#include "engine/loop/application.h"
#include "engine/scene/game_object.h"
#include "engine/util/enum_names.h"
#include "rules/modes/game_mode_manager.h"
#include "scenes/replay/replay_arbiter.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/runtime/next_match_context.h"

#include <stdexcept>

namespace Velkor {

MatchContext WatchMatchContext(std::shared_ptr<ReplayPlayer> player) {
    MatchContext context;
    context.authority = false;
    context.watched = true;
    // The capture shares ownership, so the player lives at least as long as the factory.
    context.arbiterFactory = [player](engine::GameObject& host) -> GameArbiter* {
        auto* arbiter = host.AddComponent<ReplayArbiter>();
        arbiter->player = player;
        return arbiter;
    };
    return context;
}

void BeginWatching(GameRuntime& runtime, std::shared_ptr<ReplayPlayer> player) {
    auto& app = runtime.app();
    // Entered first, because the watch set below belongs to the current application.
    engine::Application::Scope scope(app);
    const auto mode = engine::TryParseEnum<GameMode>(player->summary().mode);
    // Checked before anything is set, so an unknown mode leaves the current watch and next context
    // alone.
    if (!mode || *mode == GameMode::None || *mode == GameMode::Max) throw std::runtime_error("the replay's mode is not one of this game's");
    if (auto* modes = GameModeManager::Instance()) modes->SetCurrentMode(*mode);
    SetCurrentWatch(player);
    SetNextMatchContext(WatchMatchContext(std::move(player)));
    if (!app.scenes().LoadSceneNow(engine::EnumToString(*mode))) throw std::runtime_error("no scene for the replay's mode");
}

void RewatchAtItsMoment() {
    auto player = CurrentWatch();
    if (!player || !engine::Application::HasCurrent()) return;
    // The same player goes in again, so its clock and followed seat carry over.
    SetNextMatchContext(WatchMatchContext(player));
    engine::Application::Current().scenes().LoadScene(player->summary().mode);
}

namespace {
engine::AppLocal<std::shared_ptr<ReplayPlayer>> current;
}  // namespace

std::shared_ptr<ReplayPlayer> CurrentWatch() {
    auto* slot = current.Find();
    return slot ? *slot : nullptr;
}

void SetCurrentWatch(std::shared_ptr<ReplayPlayer> player) {
    // Without a slot for the application this does nothing, and CurrentWatch answers null.
    if (auto* slot = current.Find()) *slot = std::move(player);
}

}  // namespace Velkor
