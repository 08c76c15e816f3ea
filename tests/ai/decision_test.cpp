#include "ai/ai_level_manager.h"
#include "ai/ai_player_modes.h"
#include "ai/decision_data.h"
#include "engine/util/random.h"

#include <gtest/gtest.h>

#include <map>

namespace Velkor {
namespace {

TEST(WeightedDraw, FollowsTheWeightsAndSkipsEmptyLists) {
    DecisionData data;
    EXPECT_FALSE(data.PickNext());  // empty
    data.actionWeights.Add(ActionType::Capture, 0.0f);
    data.actionWeights.Add(ActionType::DirectionToBall, 0.0f);
    EXPECT_FALSE(data.PickNext());  // all zero
    EXPECT_FALSE(data.lastAction);

    data.Prepare();
    EXPECT_EQ(data.id, 1);
    EXPECT_TRUE(data.actionWeights.items.empty());
    data.actionWeights.Add(ActionType::DirectionAwayBall, 1.0f);
    data.actionWeights.Add(ActionType::Capture, 3.0f, true);
    engine::Random::Seed(3);
    std::map<ActionType, int> picks;
    for (int i = 0; i < 4000; ++i) {
        const auto pick = data.PickNext();
        ASSERT_TRUE(pick && data.lastAction);
        // The item kept is the one just drawn, its urgency included.
        ASSERT_EQ(data.lastAction->action, pick->action);
        ASSERT_EQ(data.lastAction->urgent, pick->action == ActionType::Capture);
        picks[pick->action]++;
    }
    EXPECT_NEAR(picks[ActionType::Capture] / 4000.0, 0.75, 0.03);
    data.Prepare();  // a step with nothing to offer forgets the last pick
    EXPECT_FALSE(data.PickNext());
    EXPECT_FALSE(data.lastAction);
    EXPECT_EQ(ActionTypeConverter::Write(ActionType::DirectionToEnemyGoalBounce), "DirectionToEnemyGoalBounce");
    EXPECT_THROW(ActionTypeConverter::Read("Capture"), std::logic_error);
}

// A controller without a pilot: enough for the level arithmetic.
struct Bare : AIPlayerLMS {};

TEST(AiLevels, ClampRatiosAndTheDecisionInterval) {
    Bare ai;
    struct Case {
        int set, level;
        float interval;
    };
    for (const Case& c : {Case{-4, 1, 0.955f}, Case{1, 1, 0.955f}, Case{10, 10, 0.55f}, Case{20, 20, 0.1f}, Case{35, 35, 0.1f},
                          Case{99, 35, 0.1f}}) {
        ai.SetAiLevel(c.set);
        EXPECT_EQ(ai.aiLevel(), c.level);
        EXPECT_NEAR(ai.DecisionInterval(), c.interval, 1e-5f);
    }
    ai.SetAiLevel(15);
    EXPECT_FLOAT_EQ(ai.AiLevelRatio(30), 0.5f);
    EXPECT_FLOAT_EQ(ai.AiLevelRatio(10), 1.0f);
    EXPECT_FLOAT_EQ(ai.AiLevelRatioReverse(30), 0.5f);
    EXPECT_FLOAT_EQ(ai.AiLevelRatio(0), 1.0f);  // a zero maximum counts as 1
}

TEST(AiLevels, ScatterShrinksWithLevelAndVanishesFromTwenty) {
    Bare ai;
    engine::Random::Seed(11);
    for (auto [level, bound] : {std::pair{1, 9.5f}, std::pair{10, 5.0f}, std::pair{20, 0.0f}}) {
        ai.SetAiLevel(level);
        float widest = 0.0f;
        for (int i = 0; i < 500; ++i) {
            ai.DirectionTo({0, 0, 1}, 10.0f);  // heading 0
            const float a = ai.targetAngle > 180.0f ? ai.targetAngle - 360.0f : ai.targetAngle;
            widest = std::max(widest, std::abs(a));
        }
        EXPECT_LE(widest, bound + 1e-4f) << level;
        if (bound > 0) {
            EXPECT_GT(widest, bound * 0.8f) << level;
        }
    }
}

TEST(Difficulty, BiasLeansAgainstWinnersWithTheSinglePrecisionFactor) {
    // w = 1 * 0.19999999 + 1 * 0.8 clamps to 1: a draw of 1 gives 0, anything lower a negative bias.
    EXPECT_EQ(AILevelManager::DrawBias(1.0f, 1.0f, 1.0f, 15.0f), 0);
    EXPECT_LE(AILevelManager::DrawBias(1.0f, 1.0f, 0.5f, 15.0f), 0);
    // A losing player: w = 0, so the bias is the scaled draw, halves rounded to even.
    EXPECT_EQ(AILevelManager::DrawBias(0.0f, 0.0f, 0.5f, 15.0f), 8);   // 7.5 -> 8
    EXPECT_EQ(AILevelManager::DrawBias(0.0f, 0.0f, 0.25f, 10.0f), 2);  // 2.5 -> 2
    EXPECT_EQ(AILevelManager::DrawBias(0.0f, 0.0f, 1.0f, 10.0f), 10);
    // 0.19999999 is not 0.2: w for rates (1, 0) is just below 0.2, so a draw of 0.25 scales to a
    // little over a half and rounds up; with 0.2 it would be a little under and round down.
    EXPECT_EQ(AILevelManager::DrawBias(1.0f, 0.0f, 0.25f, 10.0f), 1);
    EXPECT_EQ(AILevelManager::DrawBias(1.0f, 0.0f, 0.2f, 10.0f), 0);
}

}  // namespace
}  // namespace Velkor
