// One frame of a real 6-pilot soccer arena with the ball in flight: the pilots' per-step and
// per-frame work, the ball, the physics step and the arbiter writes.
#include "arbiter/local/game_arbiter_local.h"
#include "core/startup/bootstrap.h"
#include "match/ball/ball.h"
#include "match/game_manager.h"
#include "match/modes/game_mode_manager.h"
#include "pilot/player/player.h"
#include "scenes/arena/arena_builder.h"
#include "scenes/runtime/game_runtime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace Velkor;

void BM_ArenaFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    const auto dir = std::filesystem::temp_directory_path() / ("velkor-arena-bench-" + std::to_string(::getpid()));
    {
        GameRuntime runtime(RuntimeOptions{dir});
        if (!runtime.RunStartUp()) {
            state.SkipWithError("start-up failed");
            return;
        }
        GameModeManager::Instance()->SetCurrentMode(GameMode::TeamSoccer);
        runtime.app().scenes().LoadSceneNow("TeamSoccer");
        auto* match = GameManager::Instance();
        auto* arbiter = Bootstrap::Instance()->gameObject().AddComponent<GameArbiterLocal>();
        arbiter->InitializeAsync(Bootstrap::Instance());
        runtime.app().RunFrames(1, 0.02f);
        auto room = arbiter->FindWaitingGameRoom(GameMode::TeamSoccer).Result();
        GameArbiter::Players players{room->players[0]};
        for (int i = 1; i < 6; ++i) {
            auto seat = std::make_shared<PlayerData>();
            seat->uid = "_ai_player_" + std::to_string(i);
            seat->characterId = static_cast<CharacterId>(i);
            players.push_back(seat);
        }
        for (int i = 0; i < 6; ++i) players[static_cast<std::size_t>(i)]->team = i < 3 ? Team::Blue : Team::Red;
        arbiter->SetGameRoomPlayers(players);
        for (int i = 0; i < 6; ++i) SeatPilot(*match, *players[static_cast<std::size_t>(i)], i, i == 0);
        CreateBall(*match);
        runtime.app().RunFrames(1, 0.02f);
        match->gameState = GameState::Playing;
        for (Player* p : match->players) {
            p->OnPlay();
            p->TryKill(nullptr);  // out of the ball's way, and then back through respawn
        }
        for (int i = 0; i < 6; ++i)
            arbiter->SetPlayerInputDirection(players[static_cast<std::size_t>(i)]->uid, {i % 2 ? 1.0f : -1.0f, 0.5f});
        match->ball->OnCaptured(match->players[0]);
        match->ball->currentSpeed = 90.0f;
        match->ball->OnShoot({0.4f, 1.0f}, 0.0f);
        for (auto _ : state) runtime.app().Tick(0.02f);
        state.counters["events"] = static_cast<double>(room->gameEvents.size());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
