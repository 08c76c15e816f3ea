/*
 * Puts computer pilots into real matches and checks what they choose and how their levels are
 * shifted. Most tests open a playing match with OpenPlaying, pick a pilot other than the person's,
 * and overwrite shared match state by hand: positions, teams, scores, skill objects, effects. They
 * then call a controller or a strategy directly and read the result at once, with no frame run in
 * between, so the running match can't move what was arranged. Two tests let time pass instead: one
 * without computer players, and one that plays a match to its end.
 */
#include "ai/ai_level_manager.h"
#include "ai/ai_player_modes.h"
#include "arbiter/game_arbiter.h"
#include "engine/scene/game_object.h"
#include "match/ball/ball.h"
#include "pilot/skills/laser.h"
#include "tests/ai/ai_match_fixture.h"

#include <limits>

namespace Velkor {
namespace {

using testing::AiInMatch;

TEST_F(AiInMatch, ComputerSeatsGetTheirModesControllerAndLevels) {
    OpenPlaying(GameMode::TeamSoccer);
    ASSERT_EQ(match->aiPlayers.size(), 5u);
    for (Player* p : match->players) {
        if (p == match->userPlayer) continue;
        // The person's seat is skipped above because the fixture put an AIPlayerLMS on it, which
        // is not the controller this mode gives its computer seats.
        ASSERT_NE(dynamic_cast<AIPlayerTS*>(ComputerOf(p)), nullptr);
    }
    // Person's rank 0: every computer starts at 1, the first one level up, the second clamped at 1.
    EXPECT_EQ(match->aiPlayers[0]->aiLevel(), 2);
    EXPECT_EQ(match->aiPlayers[1]->aiLevel(), 1);
    // Each computer seat's record carries its controller's level.
    int computerSeats = 0;
    for (auto& seat : GameArbiter::Instance()->LastUpdatedGameRoomData()->players) {
        if (!seat->IsComputer()) continue;
        ++computerSeats;
        auto* controller = ComputerOf(match->GetPlayer(seat->uid));
        ASSERT_NE(controller, nullptr) << seat->uid;
        EXPECT_EQ(seat->characterRank, controller->aiLevel()) << seat->uid;
    }
    // Without this count the loop would also pass on a record that holds no computer seat.
    EXPECT_EQ(computerSeats, 5);
}

// The same Capture action is handed over after a team mate's shot and after an enemy's. Only the
// shooter differs, so pressedCapture shows how DoAction treats each.
TEST_F(AiInMatch, ATeamMatesFreshShotIsLeftAloneAnEnemysIsChased) {
    OpenPlaying(GameMode::TeamSoccer);
    Player* ai = nullptr;
    Player* mate = nullptr;
    Player* enemy = nullptr;
    for (Player* p : match->players) {
        if (p == match->userPlayer) continue;
        // The first computer found is the one under test; each later one fills the first open role
        // that fits its team.
        if (!ai) ai = p;
        else if (!mate && p->teamId == ai->teamId) mate = p;
        else if (!enemy && p->teamId != ai->teamId) enemy = p;
    }
    ASSERT_TRUE(ai && mate && enemy);
    auto* controller = ComputerOf(ai);
    Ball& ball = *match->ball;
    for (auto [shooter, chased] : {std::pair{mate, false}, std::pair{enemy, true}}) {
        // Reset drops the previous round's shot, then a capture followed by a shot makes this
        // round's shooter the ball's last owner.
        ball.Reset();
        ball.OnCaptured(shooter);
        ball.OnShoot({1, 0}, shooter->ballAccFactor());
        // Cleared by hand, or a press from one round could be read as the result of the next.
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
    // The settings sit behind a shared pointer, so a copy is tuned and swapped in; writing through
    // the pointer would change them for every other holder.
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
    // The beam runs 40 units along the pilot's heading from where it stands, so the straight-ahead
    // probe lies on it at 5 units and at 10.
    laser->SetUp("_ai_player_nobody", {0, 0, 0}, {0, 0, 40});
    match->skillObjects.push_back(laser);
    const glm::vec2 away = ai->GetOutOfDangerDirection();
    EXPECT_NEAR(away.x, 0.0f, 1e-5f);
    // The vec2's y is the world's z, so (0, -1) leads back past the beam's start.
    EXPECT_NEAR(away.y, -1.0f, 1e-5f);
    EXPECT_TRUE(ai->IsInDanger({0, 0, 20}));
    // The point asked about stays the same, halfway along the beam, so the changed answer comes
    // from the effect alone.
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
    // Half a collide range short of x = 50: with a collide range of 2 the pilot would stand at 49.
    pilot->modelObjectHolder->transform().SetPosition({50.0f - pilot->collideRange() * 0.5f, 0, 0});
    auto seat = GameArbiter::Instance()->GetPlayerData(pilot->uid);
    const auto before = seat->inputEvents.size();
    ai->UseBlitzSkill({1, 0});
    EXPECT_EQ(seat->inputEvents.size(), before);
    // The opposite direction does add one event, which shows that the silence above came from the
    // wall and not from a skill that couldn't be used.
    ai->UseBlitzSkill({-1, 0});
    EXPECT_EQ(seat->inputEvents.size(), before + 1);
}

TEST_F(AiInMatch, NoStrategyWithoutComputerPlayers) {
    ASSERT_TRUE(StartUp());
    GameModeManager::Instance()->SetCurrentMode(GameMode::TeamSoccer);
    // The scene is loaded directly instead of through OpenPlaying, because aiPlayers has to be
    // emptied before the state becomes Playing.
    ASSERT_TRUE(app.scenes().LoadSceneNow("TeamSoccer"));
    auto* manager = engine::GameObject::Find("AILevelManager")->GetComponent<AILevelManager>();
    match = GameManager::Instance();
    match->aiPlayers.clear();
    // Disabled first, so the manager's own update doesn't drive the state set by hand on the next
    // line while the three seconds run.
    match->SetEnabled(false);
    match->SetGameState(GameState::Playing);
    Seconds(3.0f);
    EXPECT_EQ(manager->strategy, nullptr);
}

TEST_F(AiInMatch, WithoutAPilotForThePersonEveryComputerPlayerIsAnEnemy) {
    OpenPlaying(GameMode::LastManStanding);
    auto* manager = engine::GameObject::Find("AILevelManager")->GetComponent<AILevelManager>();
    Player* person = match->userPlayer;
    match->userPlayer = nullptr;  // a match watched, or run on a server
    for (IAiController* c : match->aiPlayers) c->SetAiLevel(10);
    // No OnUpdate follows: the sides are sorted and the levels moved by the constructor alone, 10
    // - 3 = 7.
    AILevelManager::BattleRoyalStrategy strategy(*manager, *match, 3);
    // Put back before the checks, since a failing ASSERT leaves the test at once and would skip a
    // later restore.
    match->userPlayer = person;
    EXPECT_TRUE(strategy.allyAIs.empty());
    ASSERT_EQ(strategy.enemyAIs.size(), match->aiPlayers.size());
    for (const auto& info : strategy.enemyAIs) EXPECT_EQ(info.aiPlayer->aiLevel(), 7);
}

// Team play: allies move by (bias - the person's lead) x 2 from where they started, enemies the other
// way, clamped to 1..35; it never adds up over updates.
TEST_F(AiInMatch, TeamPlayShiftsAlliesAndEnemiesAgainstTheScore) {
    OpenPlaying(GameMode::TeamSoccer);
    auto* manager = engine::GameObject::Find("AILevelManager")->GetComponent<AILevelManager>();
    Player* person = match->userPlayer;
    struct Case {
        const char* name;
        Team personTeam;
        int bias, blue, red;
        int ally, enemy;
        std::size_t allies;
    };
    // Worked through: bias 3 and a lead of 1 give (3 - 1) x 2 = 4, so allies go from 10 to 14 and
    // enemies to 6. Bias 10 while trailing by 10 gives 40, so 50 is cut to 35 and -30 raised to 1.
    // On Red there are three allies, because the person takes one of Blue's three seats.
    const Case cases[] = {
        {"level, no bias", Team::Blue, 0, 0, 0, 10, 10, 2},
        {"a losing person's bias", Team::Blue, 2, 0, 0, 14, 6, 2},
        {"leading by one", Team::Blue, 0, 1, 0, 8, 12, 2},
        {"bias 3, leading by one", Team::Blue, 3, 1, 0, 14, 6, 2},
        {"trailing by two", Team::Blue, 0, 0, 2, 14, 6, 2},
        {"on Red, leading by one", Team::Red, 0, 0, 1, 8, 12, 3},
        {"far behind, clamped", Team::Blue, 10, 0, 10, 35, 1, 2},
        {"no team: no lead", Team::None, 2, 3, 0, 14, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        person->teamId = c.personTeam;
        // Team and levels must be set before the strategy is built: its constructor sorts the
        // sides and takes the starting levels.
        for (IAiController* ai : match->aiPlayers) ai->SetAiLevel(10);
        AILevelManager::TeamPlayStrategy strategy(*manager, *match, c.bias);
        EXPECT_EQ(strategy.allyAIs.size(), c.allies);
        EXPECT_EQ(strategy.allyAIs.size() + strategy.enemyAIs.size(), 5u);
        match->teamBlueScore = c.blue;
        match->teamRedScore = c.red;
        // The score stays put over three updates, so a shift that added up would show: 4 taken
        // three times would read 22 instead of 14.
        for (int update = 0; update < 3; ++update) strategy.OnUpdate();
        for (const auto& info : strategy.allyAIs) EXPECT_EQ(info.aiPlayer->aiLevel(), c.ally);
        for (const auto& info : strategy.enemyAIs) EXPECT_EQ(info.aiPlayer->aiLevel(), c.enemy);
    }
    person->teamId = Team::Blue;
    match->teamBlueScore = match->teamRedScore = 0;
}

// Battle royal: every rival moves once, by minus the bias, and stays there.
TEST_F(AiInMatch, BattleRoyalMovesTheRivalsOnceByTheBias) {
    OpenPlaying(GameMode::LastManStanding);
    auto* manager = engine::GameObject::Find("AILevelManager")->GetComponent<AILevelManager>();
    struct Case {
        int bias, level;
    };
    for (const Case& c : {Case{3, 7}, Case{-5, 15}, Case{15, 1}, Case{-40, 35}, Case{0, 10}}) {
        SCOPED_TRACE(c.bias);
        for (IAiController* ai : match->aiPlayers) ai->SetAiLevel(10);
        AILevelManager::BattleRoyalStrategy strategy(*manager, *match, c.bias);
        EXPECT_TRUE(strategy.allyAIs.empty());
        ASSERT_EQ(strategy.enemyAIs.size(), 3u);
        // A second move would show here: with a bias of 3 the level would drop from 7 to 4.
        strategy.OnUpdate();
        for (const auto& info : strategy.enemyAIs) {
            EXPECT_EQ(info.initialAILevel, 10);
            EXPECT_EQ(info.aiPlayer->aiLevel(), c.level);
        }
    }
}

TEST_F(AiInMatch, AStealthedEnemyIsNeverTheClosest) {
    OpenPlaying(GameMode::LastManStanding);
    Player* me = match->players[0] == match->userPlayer ? match->players[1] : match->players[0];
    std::vector<Player*> rivals;
    for (Player* p : match->players)
        if (p != me) rivals.push_back(p);
    ASSERT_EQ(rivals.size(), 3u);
    me->modelObjectHolder->transform().SetPosition({0, 0, 0});
    // The rivals stand at 5, 10 and 15 units in index order, so the index of the nearest visible
    // one also gives its distance.
    for (std::size_t i = 0; i < 3; ++i) rivals[i]->modelObjectHolder->transform().SetPosition({5.0f * float(i + 1), 0, 0});
    struct Case {
        std::vector<bool> stealthed;
        int closest;  // index into rivals, -1 for none
    };
    const Case cases[] = {
        {{false, false, false}, 0},
        {{true, false, false}, 1},
        {{true, true, false}, 2},
        {{false, true, true}, 0},
        {{true, true, true}, -1},
    };
    auto* ai = ComputerOf(me);
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < 3; ++i) {
            // The rivals are shared by all rows, so stealth left from the row before has to go
            // first.
            rivals[i]->RemoveEffect(PlayerEffectId::Stealth, false);
            if (c.stealthed[i])
                rivals[i]->effects[PlayerEffectId::Stealth] =
                    std::make_shared<PlayerEffectInstance>(PlayerEffectId::Stealth, 10.0f, rivals[i]->uid);
        }
        const auto [enemy, distance] = match->GetClosestEnemyAndDistance(me);
        ai->UpdateCommonCondition();
        if (c.closest < 0) {
            EXPECT_EQ(enemy, nullptr);
            // With nobody visible the distance is the largest float, so a test for "closer than"
            // fails without a null check.
            EXPECT_EQ(distance, std::numeric_limits<float>::max());
            EXPECT_FALSE(ai->decisionData.condition.closestEnemy.exists);
            continue;
        }
        EXPECT_EQ(enemy, rivals[static_cast<std::size_t>(c.closest)]);
        EXPECT_FLOAT_EQ(distance, 5.0f * float(c.closest + 1));
        EXPECT_EQ(ai->decisionData.condition.closestEnemy.enemy, enemy);
    }
}

TEST_F(AiInMatch, AComputerOnlyMatchEndsByItself) {
    OpenPlaying(GameMode::LastManStanding);
    // Steps of 0.02 make 50 a second, so the limit is 60 x 50 x 5 = 15000 steps, five minutes of
    // match time. The person's seat is flown by the fixture's autopilot, so nobody has to steer.
    EXPECT_TRUE(app.RunUntil([&] {
        const auto s = match->gameState();
        return s == GameState::Win || s == GameState::Defeat;
    },
                             0.02f, 60 * 50 * 5));
    auto* manager = engine::GameObject::Find("AILevelManager")->GetComponent<AILevelManager>();
    EXPECT_NE(manager->strategy, nullptr);
    for (IAiController* c : match->aiPlayers) {
        // The bounds are checked after a whole match, when the strategy has had its chance to move
        // the levels.
        EXPECT_GE(c->aiLevel(), 1);
        EXPECT_LE(c->aiLevel(), 35);
    }
}

}  // namespace
}  // namespace Velkor
