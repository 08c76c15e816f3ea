#include "ai/ai_level_manager.h"
#include "ai/ai_player_modes.h"
#include "arbiter/game_arbiter.h"
#include "engine/scene/game_object.h"
#include "match/ball/ball.h"
#include "match/game_manager.h"
#include "match/modes/game_mode_manager.h"
#include "pilot/player/player.h"
#include "pilot/skills/laser.h"
#include "tests/support/startup_fixture.h"

namespace Velkor {
namespace {

using velkor::testing::StartUpTest;

class AiInMatch : public StartUpTest {
protected:
    GameManager* match = nullptr;
    void OpenPlaying(GameMode mode) {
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
    AIPlayerBase* ComputerOf(Player* p) { return p->gameObject().GetComponent<AIPlayerBase>(); }
};

TEST_F(AiInMatch, ComputerSeatsGetTheirModesControllerAndLevels) {
    OpenPlaying(GameMode::TeamSoccer);
    ASSERT_EQ(match->aiPlayers.size(), 5u);
    for (Player* p : match->players) {
        if (p == match->userPlayer) continue;
        ASSERT_NE(dynamic_cast<AIPlayerTS*>(ComputerOf(p)), nullptr);
    }
    // Person's rank 0: every computer starts at 1, the first one level up, the second clamped at 1.
    EXPECT_EQ(match->aiPlayers[0]->aiLevel(), 2);
    EXPECT_EQ(match->aiPlayers[1]->aiLevel(), 1);
    for (auto& seat : GameArbiter::Instance()->LastUpdatedGameRoomData()->players)
        if (seat->uid.rfind("_ai_", 0) == 0) {
            EXPECT_GE(seat->characterRank, 1);
        }
}

TEST_F(AiInMatch, ATeamMatesFreshShotIsLeftAloneAnEnemysIsChased) {
    OpenPlaying(GameMode::TeamSoccer);
    Player* ai = nullptr;
    Player* mate = nullptr;
    Player* enemy = nullptr;
    for (Player* p : match->players) {
        if (p == match->userPlayer) continue;
        if (!ai) ai = p;
        else if (!mate && p->teamId == ai->teamId) mate = p;
        else if (!enemy && p->teamId != ai->teamId) enemy = p;
    }
    ASSERT_TRUE(ai && mate && enemy);
    auto* controller = ComputerOf(ai);
    Ball& ball = *match->ball;
    for (auto [shooter, chased] : {std::pair{mate, false}, std::pair{enemy, true}}) {
        ball.Reset();
        ball.OnCaptured(shooter);
        ball.OnShoot({1, 0}, shooter->ballAccFactor());
        controller->pressedCapture = false;
        controller->UpdateCommonCondition();
        controller->DoAction({ActionType::Capture, 1.0f, false});
        EXPECT_EQ(controller->pressedCapture, chased);
    }
}

TEST_F(AiInMatch, DangerProbesStraightAheadThenSidesThenBehind) {
    OpenPlaying(GameMode::LastManStanding);
    Player* pilot = nullptr;
    for (Player* p : match->players)
        if (p != match->userPlayer) pilot = p;
    auto* ai = ComputerOf(pilot);
    auto tuned = std::make_shared<CharacterSettings>(*pilot->characterSettings);
    tuned->captureRange = 10.0f;  // the danger margin
    pilot->characterSettings = tuned;
    pilot->modelObjectHolder->transform().SetPosition({0, 0, 0});
    pilot->SetDirection({0, 1});                                      // heading +z
    EXPECT_EQ(ai->GetOutOfDangerDirection(), glm::vec2(0.0f, 1.0f));  // nothing in danger: straight on

    // A laser lying along +z from the pilot. At 5 units every probe is too close; at 10 ahead and both
    // sides still are, and behind (180, 10 units off the beam's end) is the first safe one.
    auto* object = engine::GameObject::Create("laser");
    auto* laser = object->AddComponent<Laser>();
    laser->SetUp("_ai_player_nobody", {0, 0, 0}, {0, 0, 40});
    match->skillObjects.push_back(laser);
    const glm::vec2 away = ai->GetOutOfDangerDirection();
    EXPECT_NEAR(away.x, 0.0f, 1e-5f);
    EXPECT_NEAR(away.y, -1.0f, 1e-5f);
    EXPECT_TRUE(ai->IsInDanger({0, 0, 20}));
    pilot->AddEffect(std::make_shared<PlayerEffectInstance>(PlayerEffectId::Invincibility, 5.0f, pilot->uid));
    EXPECT_FALSE(ai->IsInDanger({0, 0, 20}));  // an invincible pilot fears nothing
    match->skillObjects.clear();
}

TEST_F(AiInMatch, ABlitzTowardsANearbyWallSendsNothing) {
    OpenPlaying(GameMode::LastManStanding);
    Player* pilot = nullptr;
    for (Player* p : match->players)
        if (p != match->userPlayer) pilot = p;
    auto* ai = ComputerOf(pilot);
    pilot->modelObjectHolder->transform().SetPosition({50.0f - pilot->collideRange() * 0.5f, 0, 0});
    auto seat = GameArbiter::Instance()->GetPlayerData(pilot->uid);
    const auto before = seat->inputEvents.size();
    ai->UseBlitzSkill({1, 0});
    EXPECT_EQ(seat->inputEvents.size(), before);
    ai->UseBlitzSkill({-1, 0});
    EXPECT_EQ(seat->inputEvents.size(), before + 1);
}

TEST_F(AiInMatch, NoStrategyWithoutComputerPlayers) {
    ASSERT_TRUE(StartUp());
    GameModeManager::Instance()->SetCurrentMode(GameMode::TeamSoccer);
    ASSERT_TRUE(app.scenes().LoadSceneNow("TeamSoccer"));
    auto* manager = engine::GameObject::Find("AILevelManager")->GetComponent<AILevelManager>();
    match = GameManager::Instance();
    match->aiPlayers.clear();
    match->SetEnabled(false);
    match->SetGameState(GameState::Playing);
    Seconds(3.0f);
    EXPECT_EQ(manager->strategy, nullptr);
}

TEST_F(AiInMatch, AComputerOnlyMatchEndsByItself) {
    OpenPlaying(GameMode::LastManStanding);
    EXPECT_TRUE(app.RunUntil([&] {
        const auto s = match->gameState();
        return s == GameState::Win || s == GameState::Defeat;
    },
                             0.02f, 60 * 50 * 5));
    auto* manager = engine::GameObject::Find("AILevelManager")->GetComponent<AILevelManager>();
    EXPECT_NE(manager->strategy, nullptr);
    for (IAiController* c : match->aiPlayers) {
        EXPECT_GE(c->aiLevel(), 1);
        EXPECT_LE(c->aiLevel(), 35);
    }
}

}  // namespace
}  // namespace Velkor
