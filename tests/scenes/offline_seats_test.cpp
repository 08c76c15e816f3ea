/*
 * Measures how long an offline soccer room waits for its computer seats, with the seats arriving
 * together or one by one. The helper starts a fresh application, loads the match scene and steps
 * it in 0.02 second frames until the waiting state ends.
 */
#include "arbiter/game_arbiter.h"
#include "engine/io/resources.h"
#include "match/context/solo_match_context.h"
#include "match/game_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/runtime/next_match_context.h"
#include "tests/support/test_app.h"

#include <memory>

namespace Velkor {
namespace {

using velkor::testing::TempDir;

// How long, in simulated seconds, a six-seat room takes from waiting to its last seat.
float SecondsToFill(bool trickle) {
    TempDir dir;
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    RuntimeOptions options;
    options.dataDir = dir.path();
    GameRuntime runtime(options);
    EXPECT_TRUE(runtime.RunStartUp());
    engine::Application::Scope scope(runtime.app());
    GameModeManager::Instance()->SetCurrentMode(GameMode::TeamSoccer);
    MatchContext context = SoloMatchContext();
    context.computerSeatsTrickleIn = trickle;
    // Handed over before the load, because the scene takes its context while it is built.
    SetNextMatchContext(std::move(context));
    EXPECT_TRUE(runtime.app().scenes().LoadSceneNow("TeamSoccer"));
    GameManager* match = GameManager::Instance();
    auto& app = runtime.app();
    EXPECT_TRUE(app.RunUntil([&] { return match->gameState() == GameState::Waiting; }, 0.02f, 500));
    float waited = 0.0f;
    // The ten-second cap ends the loop when the room never fills; the seat count below then
    // reports it.
    while (match->gameState() == GameState::Waiting && waited < 10.0f) {
        app.RunFrames(1, 0.02f);
        waited += 0.02f;
    }
    const auto room = GameArbiter::Instance()->LastUpdatedGameRoomData();
    EXPECT_EQ(room ? room->players.size() : 0u, 6u);
    return waited;
}

TEST(OfflineSeats, OnAnOfflineDeviceTheComputerSeatsSitDownAtOnceWhileTheSimulatorKeepsItsTimetable) {
    // At 0.02 seconds a frame, 0.05 allows two frames of waiting (0.04) and fails on a third
    // (0.06).
    EXPECT_LE(SecondsToFill(false), 0.05f) << "nobody is being found: the waiting panel goes as it comes";
    EXPECT_NEAR(SecondsToFill(true), 2.0f, 0.1f) << "the simulator's matches (and their output) keep one a second";
}

}  // namespace
}  // namespace Velkor
