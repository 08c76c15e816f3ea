// One frame of a real 6-pilot soccer arena with the ball in flight: the pilots' per-step and
// per-frame work, the ball, the physics step and the arbiter writes.
#include "arbiter/local/game_arbiter_local.h"
#include "arbiter/records/player_input_events.h"
#include "core/startup/bootstrap.h"
#include "match/ball/ball.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "rules/modes/game_mode_manager.h"
#include "scenes/arena/arena_builder.h"
#include "scenes/runtime/game_runtime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace Velkor;

// Boots the game in a scratch data directory, drives the match to Playing and puts the ball in
// flight, all outside the timed loop. Only the ticks of 0.02 s are measured.
void BM_ArenaFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    // The process id keeps benchmark processes running side by side out of each other's data.
    const auto dir = std::filesystem::temp_directory_path() / ("velkor-arena-bench-" + std::to_string(::getpid()));
    {
        RuntimeOptions runtimeOptions;
        runtimeOptions.dataDir = dir;
        GameRuntime runtime(runtimeOptions);
        if (!runtime.RunStartUp()) {
            state.SkipWithError("start-up failed");
            return;
        }
        GameModeManager::Instance()->SetCurrentMode(GameMode::TeamSoccer);
        auto& app = runtime.app();
        app.scenes().LoadSceneNow("TeamSoccer");
        auto* match = GameManager::Instance();
        // Through finding and waiting until the six seats are set up.
        app.RunUntil([&] { return match->gameState() == GameState::Ready; }, 0.02f, 2000);
        auto* arbiter = GameArbiter::Instance();
        for (auto& seat : arbiter->LastUpdatedGameRoomData()->players) arbiter->AddPlayerInputEvent(seat->uid, PlayerInputEventReady{});
        app.RunUntil([&] { return match->gameState() == GameState::Playing; }, 0.02f, 2000);
        // The results of both waits are dropped, so this check is what stops a match without six
        // pilots or a ball from being timed.
        if (match->players.size() != 6 || !match->ball) {
            state.SkipWithError("the match did not get going");
            return;
        }
        // Even seats steer to {-1, 0.5} and odd ones to {1, 0.5}, so pilots of both headings are
        // moving.
        for (std::size_t i = 0; i < match->players.size(); ++i)
            arbiter->SetPlayerInputDirection(match->players[i]->uid, {i % 2 ? 1.0f : -1.0f, 0.5f});
        auto room = arbiter->LastUpdatedGameRoomData();
        // The ball is captured first, so that the shot has a pilot to leave from.
        match->ball->OnCaptured(match->players[0]);
        match->ball->currentSpeed = 90.0f;
        match->ball->OnShoot({0.4f, 1.0f}, 0.0f);
        for (auto _ : state) runtime.app().Tick(0.02f);
        // Counts the room's whole append-only list, including events posted before timing began;
        // it is not a rate per frame.
        state.counters["events"] = static_cast<double>(room->gameEvents.size());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
