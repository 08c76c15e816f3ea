#include "tests/ai/ai_match_fixture.h"

#include "ai/ai_player_modes.h"

namespace Velkor::testing {

void AiInMatch::OpenPlaying(GameMode mode) {
    ASSERT_TRUE(StartUp());
    GameModeManager::Instance()->SetCurrentMode(mode);
    ASSERT_TRUE(app.scenes().LoadSceneNow(engine::EnumToString(mode)));
    match = GameManager::Instance();
    ASSERT_TRUE(app.RunUntil([&] { return match->gameState() == GameState::Ready; }, 0.02f, 1000));
    // The person's seat gets a controller of its own so every seat signals ready.
    auto* autopilot = match->userPlayer->gameObject().AddComponent<AIPlayerLMS>();
    autopilot->SetAiLevel(20);
    ASSERT_TRUE(app.RunUntil([&] { return match->gameState() == GameState::Playing; }, 0.02f, 1000));
}

}  // namespace Velkor::testing
