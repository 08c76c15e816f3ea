#include "ai/ai_factory.h"
#include "arbiter/local/game_arbiter_local.h"
#include "engine/io/resources.h"
#include "match/context/solo_match_context.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "rules/modes/game_mode_manager.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/runtime/next_match_context.h"
#include "tests/support/test_app.h"

#include <algorithm>
#include <memory>

namespace Velkor {
namespace {

using velkor::testing::TempDir;

bool Ended(GameState s) { return s == GameState::Win || s == GameState::Defeat || s == GameState::Draw; }

// Runs one match of `mode` to its end in a fresh application and hands over its match.
class SeatResults : public ::testing::Test {
protected:
    GameManager* Play(GameMode mode, MatchContext context) {
        engine::Resources::SetRoot(velkor::testing::ShippedSettings());
        RuntimeOptions options;
        options.dataDir = dir_.path();
        options.newAccountId = "simulated-pilot";
        runtime_ = std::make_unique<GameRuntime>(options);
        EXPECT_TRUE(runtime_->RunStartUp());
        scope_ = std::make_unique<engine::Application::Scope>(runtime_->app());
        GameModeManager::Instance()->SetCurrentMode(mode);
        context.random = std::make_shared<engine::RandomStream>(11);
        SetNextMatchContext(std::move(context));
        EXPECT_TRUE(runtime_->app().scenes().LoadSceneNow(engine::EnumToString(mode)));
        GameManager* match = GameManager::Instance();
        auto& app = runtime_->app();
        // The person's seat is flown by the same autopilot the simulator gives it.
        app.RunUntil([&] { return match->gameState() >= GameState::Ready; }, 0.02f, 1000);
        if (match->userPlayer) AttachComputerPlayer(*match->userPlayer, mode);
        app.RunUntil([&] { return Ended(match->gameState()); }, 0.02f, 50 * 60 * 20);
        EXPECT_TRUE(Ended(match->gameState()));
        return match;
    }

    ~SeatResults() override {
        scope_.reset();
        runtime_.reset();
    }

private:
    TempDir dir_;
    std::unique_ptr<GameRuntime> runtime_;
    std::unique_ptr<engine::Application::Scope> scope_;
};

// A server hosts a room and seats nobody: every seat is a computer player, the match still ends by
// its rules, and each seat's result comes from the authority's decision.
TEST_F(SeatResults, AHostWithNoSeatDecidesEachSeatsResult) {
    MatchContext host;
    host.arbiterFactory = [](engine::GameObject& object) -> GameArbiter* {
        return object.AddComponent<GameArbiterLocal>();
    };
    GameManager* match = Play(GameMode::TeamSoccer, std::move(host));
    EXPECT_TRUE(match->localSeatUid().empty());
    EXPECT_EQ(match->userPlayer, nullptr);
    EXPECT_EQ(match->gameState(), GameState::Win);  // the host's end: someone won
    ASSERT_EQ(match->players.size(), 6u);
    const Team winner = match->teamBlueScore > match->teamRedScore ? Team::Blue : Team::Red;
    for (Player* p : match->players) {
        EXPECT_TRUE(p->uid.starts_with("_ai_")) << p->uid;
        EXPECT_EQ(match->ResultFor(p->uid), p->teamId == winner ? GameResultType::Win : GameResultType::Defeated)
            << p->uid;
    }
}

TEST_F(SeatResults, InLastManStandingTheLastPilotLeftWinsForAHost) {
    MatchContext host;
    host.arbiterFactory = [](engine::GameObject& object) -> GameArbiter* {
        return object.AddComponent<GameArbiterLocal>();
    };
    GameManager* match = Play(GameMode::LastManStanding, std::move(host));
    // The result puts every pilot out of play; the room still has each one's last word.
    int survivors = 0;
    for (Player* p : match->players) {
        const bool alive = GameArbiter::Instance()->GetPlayerData(p->uid)->dynamic->playerState != PlayerState::Die;
        survivors += alive;
        EXPECT_EQ(match->ResultFor(p->uid), alive ? GameResultType::Win : GameResultType::Defeated) << p->uid;
    }
    EXPECT_EQ(survivors, 1);
}

// On the person's device the state entered is the person's own result, and every pilot's result
// is judged from the same decision.
TEST_F(SeatResults, ThePersonsStateIsTheirSeatsResult) {
    GameManager* match = Play(GameMode::TeamSoccer, SoloMatchContext());
    ASSERT_NE(match->userPlayer, nullptr);
    EXPECT_EQ(match->localSeatUid(), match->userPlayer->uid);
    const auto mine = match->ResultFor(match->localSeatUid());
    EXPECT_EQ(match->gameState(), mine == GameResultType::Win ? GameState::Win : GameState::Defeat);
    for (Player* p : match->players) {
        const bool withPerson = !p->IsEnemyAganist(match->userPlayer);
        EXPECT_EQ(match->ResultFor(p->uid) == mine, withPerson) << p->uid;
    }
}

}  // namespace
}  // namespace Velkor
