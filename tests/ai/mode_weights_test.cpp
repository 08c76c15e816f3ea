/*
 * Pins down the exact list of weighted actions that each mode's controller offers in situations
 * laid out by hand. A row is arranged in a running match, then Prepare, UpdateCommonCondition and
 * UpdateDecisionData run in that order and fill the list, which is compared item by item. No frame
 * runs in between, so nothing moves after it was placed. Pilot, ball, effects and skill objects
 * are shared by the rows of a test, so each row has to overwrite what the one before it left. The
 * threat rating is asked for directly, without a decision step.
 */
#include "ai/ai_player_modes.h"
#include "match/arena/goal.h"
#include "match/ball/ball.h"
#include "pilot/skills/laser.h"
#include "profile/characters/character_manager.h"
#include "tests/ai/ai_match_fixture.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

namespace Velkor {
namespace {

// Who has the ball when the weights are computed. It decides which of the ball calls Arrange makes
// after the reset.
enum class BallIs {
    Free,
    Held,
    Neither,
    HeldByMe
};

// One weight item as a test expects it.
struct Weight {
    ActionType action;
    float weight;
    // Compared as well as the weight, so a row that leaves it out demands an item that is not
    // urgent.
    bool urgent = false;
};

// One situation of a computer pilot at level 10 (r(5) = r(10) = 1, r(15) = 2/3, r(20) = 1/2,
// r(30) = 1/3), with a capture range R of 5, and the weights its controller offers for it.
struct Situation {
    const char* name;
    PlayerState state;
    BallIs ball;
    glm::vec3 pilotAt;
    glm::vec3 ballAt;
    std::optional<glm::vec3> enemyOffset;  // the closest enemy, from the pilot; the rest are far away
    // A value of 0.4 shows up in the tables as 2 of extra weight: mostly towards the center, and
    // for soccer near a held ball towards its own goal post.
    float wallHitWeight = 0.0f;
    bool gaugeFull = false;
    glm::vec2 direction{0.0f, 1.0f};
    // Applied to a free ball only; the other ball cases ignore it.
    glm::vec3 ballVelocity{0.0f};
    std::vector<Weight> weights;
};

// The tables place things in multiples of this: 7.5 is one and a half ranges, 12.5 two and a half,
// 20 four. Changing it moves rows into other distance bands.
constexpr float R = 5.0f;

// Holds one tuned pilot and its controller for the whole test. Call Open first; Arrange and
// Offered use both pointers unchecked.
class ModeWeights : public testing::AiInMatch {
protected:
    // The first computer pilot, tuned to R = 5 and a skill the controller always likes to use.
    void Open(GameMode mode) {
        OpenPlaying(mode);
        // A pilot that is already set is kept. A test that opens a second match must null the
        // pointer first, or it goes on using one from the match that was shut down.
        for (Player* p : match->players)
            if (p != match->userPlayer && !pilot) pilot = p;
        ASSERT_NE(pilot, nullptr);
        // Copied before tuning, so the character manager's own settings keep their capture range
        // for later matches.
        auto tuned = std::make_shared<CharacterSettings>(*CharacterManager::Instance()->GetCharacterSettings(CharacterId::Stealth));
        tuned->captureRange = R;
        pilot->characterSettings = tuned;
        ai = ComputerOf(pilot);
        ai->SetAiLevel(10);
    }

    // Rebuilds the whole situation from the row. It also empties the skill objects and the pilot's
    // effects, so a test that wants a laser or an effect has to add it after this call.
    void Arrange(const Situation& s) {
        match->skillObjects.clear();
        pilot->effects.clear();
        pilot->SetPlayerState(s.state);
        pilot->modelObjectHolder->transform().SetPosition(s.pilotAt);
        pilot->SetDirection(s.direction);
        pilot->wallHitWeight = s.wallHitWeight;
        pilot->skillGauge = s.gaugeFull ? pilot->maxSkillGauge() : 0.0f;
        // Everyone else far off (25 units and more), the closest enemy where the row puts it.
        const glm::vec3 spots[] = {{45, 0, 27}, {45, 0, -27}, {-45, 0, 27}, {-45, 0, -27}, {45, 0, 0}, {-45, 0, 0}, {0, 0, 27}, {0, 0, -27}};
        // The index only moves forward, so no two pilots share a spot. Spots under 25 units from
        // the pilot are passed over: for a pilot at (-33, 0, -10) the one at (-45, 0, -27) is
        // about 20.8 away and is skipped. A row or mode with more pilots must still leave enough
        // spots, as the search has no end check.
        std::size_t next = 0;
        Player* closest = nullptr;
        for (Player* p : match->players) {
            if (p == pilot) continue;
            // The first enemy in seating order gets the row's offset. Without an offset nobody
            // does, and every other pilot goes to a far spot.
            if (s.enemyOffset && !closest && pilot->IsEnemyAganist(p)) {
                closest = p;
                p->modelObjectHolder->transform().SetPosition(s.pilotAt + *s.enemyOffset);
                continue;
            }
            while (glm::length(spots[next] - s.pilotAt) < 25.0f) ++next;
            p->modelObjectHolder->transform().SetPosition(spots[next++]);
        }
        Ball& ball = *match->ball;
        // Reset comes before the position and the state, because it would undo them.
        ball.Reset();
        ball.transform().SetPosition(s.ballAt);
        switch (s.ball) {
            case BallIs::Free: ball.SetVelocity(s.ballVelocity); break;
            // Open doesn't pick the person's pilot, so the holder is the person here. The other
            // branch needs an enemyOffset in the row, since closest is null without one.
            case BallIs::Held: ball.OnCaptured(match->userPlayer == pilot ? closest : match->userPlayer); break;
            case BallIs::HeldByMe: ball.OnCaptured(pilot); break;
            case BallIs::Neither: ball.ballState = BallState::Goal; break;
        }
    }

    // The decision step's weights for the situation, as the loop computes them.
    std::vector<ActionWeightItem> Offered(const Situation& s) {
        Arrange(s);
        // Prepare empties the list, so weights from the previous row can't mix with this one's.
        ai->decisionData.Prepare();
        ai->UpdateCommonCondition();
        ai->UpdateDecisionData();
        // Returned as a copy, which stays valid when the next row clears the controller's own
        // list.
        return ai->decisionData.actionWeights.items;
    }

    // Order counts as well as content: a rule that adds its item earlier or later fails the row
    // even with the right weight. Two items with the same action, as soccer has near a held ball,
    // stay separate.
    void ExpectTable(const std::vector<Situation>& table) {
        for (const auto& s : table) {
            SCOPED_TRACE(s.name);
            const auto got = Offered(s);
            // Stops on a different length, which keeps the index below within both lists.
            ASSERT_EQ(got.size(), s.weights.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].action, s.weights[i].action) << "item " << i;
                // The tolerance is there for weights built from thirds, such as 10 / 3 or 1 + 0.25
                // x 20 x 2/3 = 4.333.
                EXPECT_NEAR(got[i].weight, s.weights[i].weight, 1e-4f) << engine::EnumToString(got[i].action);
                EXPECT_EQ(got[i].urgent, s.weights[i].urgent) << engine::EnumToString(got[i].action);
            }
        }
    }

    Player* pilot = nullptr;
    AIPlayerBase* ai = nullptr;
};

using A = ActionType;
// The origin, used for the pilot in most rows and for the ball when the pilot holds it.
const glm::vec3 O{0.0f};

// Free-for-all hunters: last man standing, and dodge ball by the same rules.
// clang-format off
const std::vector<Situation> kHunter{
    {"on the free ball", PlayerState::Idle, BallIs::Free, O, {3, 0, 0}, {}, 0, false, {0, 1}, {},
     {{A::DirectionAwayBall, 1}, {A::Capture, 10.0f / 3}}},
    {"near the free ball", PlayerState::Idle, BallIs::Free, O, {7.5f, 0, 0}, {}, 0.4f, true, {0, 1}, {},
     {{A::DirectionToRandom, 2}, {A::DirectionToBall, 1}, {A::DirectionAwayBall, 1}, {A::Capture, 7.25f},
      {A::DirectionToCenter, 2}, {A::Skill, 5}}},
    {"far from the free ball, an enemy close", PlayerState::Idle, BallIs::Free, O, {20, 0, 0}, glm::vec3(0, 0, 5), 0.4f,
     false, {0, 1}, {},
     {{A::DirectionToRandom, 2}, {A::DirectionToBall, 1}, {A::DirectionAwayEnemy, 3}, {A::DirectionToCenter, 3}}},
    {"far from the free ball, alone", PlayerState::Idle, BallIs::Free, O, {20, 0, 0}, {}, 0, false, {0, 1}, {},
     {{A::DirectionToRandom, 2}, {A::DirectionToBall, 1}, {A::DirectionToCenter, 1}}},
    {"near a held ball", PlayerState::Idle, BallIs::Held, O, {12.5f, 0, 0}, {}, 0, false, {0, 1}, {},
     {{A::DirectionAwayBall, 1 + 0.25f * 20 * 2.0f / 3, true}, {A::DirectionToRandom, 2}}},
    {"far from a held ball", PlayerState::Idle, BallIs::Held, O, {25, 0, 0}, {}, 0, false, {0, 1}, {}, {}},
    {"after a goal", PlayerState::Idle, BallIs::Neither, O, {10, 0, 0}, {}, 0, false, {0, 1}, {},
     {{A::DirectionToRandom, 2}, {A::DirectionToBall, 1}, {A::DirectionAwayBall, 1}, {A::DirectionAwayEnemy, 1},
      {A::DirectionToCenter, 1}}},
    {"capturing, the ball far", PlayerState::Capturing, BallIs::Free, O, {20, 0, 0}, {}, 0, false, {0, 1}, {},
     {{A::DirectionToBall, 10}, {A::DirectionToRandom, 1}, {A::ReleaseCapture, 1}}},
    {"capturing, the ball close", PlayerState::Capturing, BallIs::Free, O, {10, 0, 0}, {}, 0, false, {0, 1}, {},
     {{A::DirectionToBall, 10}, {A::DirectionToRandom, 1}}},
    {"shooting", PlayerState::Shooting, BallIs::HeldByMe, O, O, {}, 0, false, {0, 1}, {},
     {{A::DirectionToEnemy, 15}, {A::DirectionToRandom, 3}, {A::ReleaseCapture, 5}}},
    {"cooling down", PlayerState::ShootCooltime, BallIs::Free, O, {10, 0, 0}, {}, 0, false, {0, 1}, {},
     {{A::DirectionToRandom, 2}, {A::DirectionToBall, 1}, {A::DirectionAwayBall, 1}, {A::DirectionAwayEnemy, 1},
      {A::DirectionToCenter, 1}}},
    {"dead", PlayerState::Die, BallIs::Free, O, {3, 0, 0}, {}, 0, true, {0, 1}, {}, {}},
};
// clang-format on

TEST_F(ModeWeights, HuntersOfLastManStandingAndDodgeBallShareOneTable) {
    for (GameMode mode : {GameMode::LastManStanding, GameMode::DodgeBall}) {
        SCOPED_TRACE(engine::EnumToString(mode));
        // The match of the previous round is closed and its pilot forgotten before the next opens,
        // because Open keeps a pilot it already has.
        ShutDown();
        pilot = nullptr;
        Open(mode);
        // The cast also accepts a controller derived from AIPlayerLMS, so dodge ball may have a
        // class of its own as long as it offers the same weights.
        ASSERT_NE(dynamic_cast<AIPlayerLMS*>(ai), nullptr);
        ExpectTable(kHunter);
    }
}

// A Blue soccer player: its goal is on the left (x = -48), the far post at z = +10. The ball 15
// units in front of that post rates a threat of (25 - 15) / 20 = 0.5; a ball flying into the goal 2.
TEST_F(ModeWeights, TheSoccerPlayerMindsItsGoalAndAttacksTheOther) {
    // The shooting rows below belong together. An enemy 10 units ahead gets 20, plus 10 for the
    // bounce; at 20 units it gets 5 and no bounce; behind the pilot it gets nothing.
    // ReleaseCapture is offered only in the two rows aimed forward, so aiming back at -x keeps the
    // ball.
    Open(GameMode::TeamSoccer);
    ASSERT_NE(dynamic_cast<AIPlayerTS*>(ai), nullptr);
    if (pilot->teamId != Team::Blue)
        for (Player* p : match->players)
            if (p != match->userPlayer && p->teamId == Team::Blue) pilot = p;
    // Tuned again because Open may have tuned a pilot of the other team. The skill is set outright
    // here, while the rest of the pilot's settings stay.
    auto tuned = std::make_shared<CharacterSettings>(*pilot->characterSettings);
    tuned->captureRange = R;
    tuned->skillId = Skills::SkillId::Stealth;
    pilot->characterSettings = tuned;
    ai = ComputerOf(pilot);
    ai->SetAiLevel(10);
    // The positions and velocities below are laid out for the goal on the left; a Red pilot would
    // turn the threat rows around.
    ASSERT_EQ(pilot->teamId, Team::Blue);
    const glm::vec3 threat{-33, 0, 10};  // 15 in front of our far post
    // On the goal's centre line and flying towards -x, so it ends up in the goal. Idle, the post
    // then weighs 10; cooling down, it weighs 12; both are urgent.
    const glm::vec3 intoGoal{-10, 0, 0}, towardsOurGoal{-20, 0, 0};
    // clang-format off
    const std::vector<Situation> table{
        {"on the free ball", PlayerState::Idle, BallIs::Free, O, {3, 0, 0}, {}, 0, false, {0, 1}, {},
         {{A::DirectionAwayBall, 1}, {A::Capture, 10.0f / 3}}},
        {"near the free ball by our goal", PlayerState::Idle, BallIs::Free, threat + glm::vec3(0, 0, -7.5f), threat, {}, 0.4f,
         true, {0, 1}, {},
         {{A::DirectionToRandom, 1}, {A::DirectionToBall, 1}, {A::DirectionToOurGoalPost, 3}, {A::Capture, 7.25f}, {A::Skill, 5},
          {A::DirectionToCenter, 2}}},
        {"far from the free ball by our goal, an enemy close", PlayerState::Idle, BallIs::Free,
         threat + glm::vec3(0, 0, -20), threat, glm::vec3(5, 0, 0), 0, false, {0, 1}, {},
         {{A::DirectionToOurGoalPost, 4}, {A::DirectionToRandom, 1}, {A::DirectionToBall, 1}, {A::DirectionAwayEnemy, 3}}},
        {"the free ball flying into our goal", PlayerState::Idle, BallIs::Free, {0, 0, -20}, intoGoal, {}, 0, false, {0, 1},
         towardsOurGoal, {{A::DirectionToOurGoalPost, 10, true}, {A::DirectionToRandom, 1}, {A::DirectionToBall, 1}}},
        {"a held ball close", PlayerState::Idle, BallIs::Held, O, {5, 0, 0}, {}, 0.4f, false, {0, 1}, {},
         {{A::DirectionAwayBall, 5, true}, {A::DirectionToOurGoalPost, 5}, {A::DirectionToOurGoalPost, 2}}},
        {"a held ball further off", PlayerState::Idle, BallIs::Held, O, {15, 0, 0}, {}, 0, false, {0, 1}, {},
         {{A::DirectionAwayBall, 5}, {A::DirectionToOurGoalPost, 5}}},
        {"after a goal", PlayerState::Idle, BallIs::Neither, O, {10, 0, 0}, {}, 0, false, {0, 1}, {},
         {{A::DirectionToOurGoalPost, 4}, {A::DirectionToRandom, 1}, {A::DirectionToBall, 1}, {A::DirectionAwayBall, 1},
          {A::DirectionAwayEnemy, 1}, {A::DirectionToCenter, 1}}},
        {"capturing, the ball far", PlayerState::Capturing, BallIs::Free, O, {20, 0, 0}, {}, 0.4f, false, {0, 1}, {},
         {{A::DirectionToBall, 10}, {A::DirectionToRandom, 1}, {A::ReleaseCapture, 1}, {A::DirectionToCenter, 2}}},
        {"shooting, an enemy close ahead, aimed forward", PlayerState::Shooting, BallIs::HeldByMe, O, O, glm::vec3(10, 0, 0), 0,
         false, {1, 0}, {},
         {{A::DirectionToEnemyGoal, 30}, {A::DirectionToEnemyGoalBounce, 20}, {A::DirectionToEnemy, 20},
          {A::DirectionToEnemyBounce, 10}, {A::DirectionToEnemyGoalRandom, 3}, {A::ReleaseCapture, 10}}},
        {"shooting, an enemy far ahead, aimed forward", PlayerState::Shooting, BallIs::HeldByMe, O, O, glm::vec3(20, 0, 0), 0,
         false, {1, 0}, {},
         {{A::DirectionToEnemyGoal, 30}, {A::DirectionToEnemyGoalBounce, 20}, {A::DirectionToEnemy, 5},
          {A::DirectionToEnemyGoalRandom, 3}, {A::ReleaseCapture, 10}}},
        {"shooting, the enemy behind, aimed back", PlayerState::Shooting, BallIs::HeldByMe, O, O, glm::vec3(-10, 0, 0), 0, false,
         {-1, 0}, {}, {{A::DirectionToEnemyGoal, 30}, {A::DirectionToEnemyGoalBounce, 20}, {A::DirectionToEnemyGoalRandom, 3}}},
        {"cooling down with the ball flying into our goal", PlayerState::ShootCooltime, BallIs::Free, {0, 0, -20}, intoGoal, {}, 0,
         false, {0, 1}, towardsOurGoal,
         {{A::DirectionToOurGoalPost, 12, true}, {A::DirectionToRandom, 1}, {A::DirectionToBall, 1}, {A::DirectionAwayBall, 1},
          {A::DirectionAwayEnemy, 1}, {A::DirectionToCenter, 1}}},
        {"out of play", PlayerState::NotPlaying, BallIs::Free, O, {3, 0, 0}, {}, 0, true, {0, 1}, {}, {}},
    };
    // clang-format on
    ExpectTable(table);
}

TEST_F(ModeWeights, TheSoccerThreatRating) {
    Open(GameMode::TeamSoccer);
    auto* soccer = dynamic_cast<AIPlayerTS*>(ai);
    ASSERT_NE(soccer, nullptr);
    // Forced to Blue, because the cases below are measured from the blue goal's far post.
    pilot->teamId = Team::Blue;
    const glm::vec3 post = match->blueGoal->goalFarPost->transform().position();
    struct Case {
        const char* name;
        glm::vec3 ball, velocity;
        float threat;
        bool heading;
    };
    // By distance alone the rating is (25 - d) / 20, held to 0..1: 30 gives -0.25 and so 0, 15
    // gives 0.5, 5 gives 1, and 2 gives 1.15, cut to 1. A ball on its way into the goal rates 2
    // from any distance tried here, even from x = 40. On the same flight at z = 20 it misses the
    // mouth, and only its distance counts.
    const Case cases[] = {
        {"six ranges off", post + glm::vec3(30, 0, 0), {}, 0.0f, false},
        {"five ranges off", post + glm::vec3(25, 0, 0), {}, 0.0f, false},
        {"three ranges off", post + glm::vec3(15, 0, 0), {}, 0.5f, false},
        {"one range off", post + glm::vec3(5, 0, 0), {}, 1.0f, false},
        {"at the post", post + glm::vec3(2, 0, 0), {}, 1.0f, false},
        {"flying away from the goal", post + glm::vec3(15, 0, 0), {20, 0, 0}, 0.5f, false},
        {"flying in from the far end", {40, 0, 0}, {-20, 0, 0}, 2.0f, true},
        {"flying past the mouth", {40, 0, 20}, {-20, 0, 0}, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        match->ball->Reset();
        match->ball->transform().SetPosition(c.ball);
        match->ball->SetVelocity(c.velocity);
        // The second value tells whether the ball is heading into the goal; flying away at 15
        // units keeps the 0.5 but not this flag.
        const auto [t, u] = soccer->RateThreat();
        EXPECT_NEAR(t, c.threat, 1e-4f);
        EXPECT_EQ(u, c.heading);
    }
}

// Fleeing a danger zone weighs the rest of the step's weights times r(20) times 4, urgent.
TEST_F(ModeWeights, TheDangerRuleWeighsTheRestOfTheStep) {
    Open(GameMode::LastManStanding);
    auto* object = engine::GameObject::Create("laser");
    auto* laser = object->AddComponent<Laser>();
    // The beam crosses the origin, where the base row puts the pilot, so the pilot stands right on
    // it.
    laser->SetUp("_ai_player_nobody", {-20, 0, 0}, {20, 0, 0});
    // Picked by position in the table: a row inserted before it would change the base and its sum
    // of 4.
    const Situation base = kHunter[3];  // far from the free ball, alone: 2 + 1 + 1 = 4
    struct Case {
        const char* name;
        int level;
        std::optional<PlayerEffectId> effect;
        // Empty means that no flee item may be offered at all.
        std::optional<float> flee;
    };
    // At level 10 the weight is 4 x 0.5 x 4 = 8. At level 20 r(20) is 1, so it doubles to 16. The
    // last two rows stand on the same beam, but an invincible pilot needn't flee and a rooted one
    // can't.
    const Case cases[] = {
        {"level 10", 10, {}, 4.0f * 0.5f * 4},
        {"level 20", 20, {}, 4.0f * 1.0f * 4},
        {"invincible", 20, PlayerEffectId::Invincibility, {}},
        {"rooted", 20, PlayerEffectId::Root, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ai->SetAiLevel(c.level);
        // Laser and effect go in after Arrange, which would otherwise clear both.
        Arrange(base);
        match->skillObjects.push_back(laser);
        if (c.effect) pilot->effects[*c.effect] = std::make_shared<PlayerEffectInstance>(*c.effect, 10.0f, pilot->uid);
        ai->decisionData.Prepare();
        ai->UpdateCommonCondition();
        ai->UpdateDecisionData();
        const auto& items = ai->decisionData.actionWeights.items;
        ASSERT_EQ(items.size(), base.weights.size() + (c.flee ? 1 : 0));
        if (!c.flee) continue;
        // The danger item comes last because it is weighed by the sum of the items already in the
        // list.
        EXPECT_EQ(items.back().action, A::DirectionAwayDanger);
        EXPECT_NEAR(items.back().weight, *c.flee, 1e-4f);
        EXPECT_TRUE(items.back().urgent);
    }
    match->skillObjects.clear();
}

// The tutorial's opponent waits to catch the person's shot once, then keeps to its goal post.
TEST_F(ModeWeights, TheTutorialOpponent) {
    Open(GameMode::Tutorial);
    auto* tutor = dynamic_cast<AIPlayerTutorial*>(ai);
    ASSERT_NE(tutor, nullptr);
    struct Case {
        const char* name;
        PlayerState state;
        // True makes the person the ball's last owner, which is how the controller knows whose
        // shot it is.
        bool ballOwnedByThePerson;
        float ballDistance;
        bool hasCaptured;
        std::vector<Weight> weights;
        bool capturedAfter;
    };
    // With a range of 5, a ball at 4 is within reach and one at 6 is not. An empty list means the
    // opponent stays put and waits for the ball. The row that holds the ball is the only one that
    // turns hasCaptured from false to true.
    const std::vector<Case> cases{
        {"idle, the person's shot within reach", PlayerState::Idle, true, 4, false, {}, false},
        {"idle, the person's shot out of reach", PlayerState::Idle, true, 6, false, {{A::DirectionToOurGoalPost, 1}}, false},
        {"idle, a ball nobody shot", PlayerState::Idle, false, 4, false, {{A::DirectionToOurGoalPost, 1}}, false},
        {"idle, within reach but caught once already", PlayerState::Idle, true, 4, true, {{A::DirectionToOurGoalPost, 1}}, true},
        {"holding the ball", PlayerState::Shooting, false, 0, false, {{A::DirectionToEnemy, 1}}, true},
        {"capturing", PlayerState::Capturing, true, 4, false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The controller keeps this flag between decision steps, so each row sets it again;
        // otherwise the catch in one row would change the rows after it.
        tutor->hasCaptured = c.hasCaptured;
        pilot->SetPlayerState(c.state);
        pilot->modelObjectHolder->transform().SetPosition({0, 0, 0});
        match->userPlayer->modelObjectHolder->transform().SetPosition({-30, 0, 20});
        Ball& ball = *match->ball;
        ball.Reset();
        ball.transform().SetPosition({c.ballDistance, 0, 0});
        // Only the owner's uid is written. The ball keeps the state Reset gave it, so it counts as
        // shot by the person and not as held.
        if (c.ballOwnedByThePerson) ball.capturedByUid = match->userPlayer->uid;
        tutor->decisionData.Prepare();
        tutor->UpdateCommonCondition();
        tutor->UpdateDecisionData();
        const auto& got = tutor->decisionData.actionWeights.items;
        ASSERT_EQ(got.size(), c.weights.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].action, c.weights[i].action);
            EXPECT_FLOAT_EQ(got[i].weight, c.weights[i].weight);
        }
        // Checked after the step, because UpdateDecisionData may change the flag besides filling
        // the list.
        EXPECT_EQ(tutor->hasCaptured, c.capturedAfter);
    }
}

}  // namespace
}  // namespace Velkor
