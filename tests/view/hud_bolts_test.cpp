// Bolt rewards of the person's kills: how many there are, and their flight to the kill counter.
#include "engine/util/random.h"
#include "tests/view/hud_fixture.h"
#include "view/hud/bolt_view.h"

#include <gtest/gtest.h>

namespace {

using Velkor::GameMode;
using Velkor::Team;

class HudBolts : public velkor::testing::HudTest {
protected:
    HudBolts() {
        Seat("me", Team::Blue, {0, 0, 0});
        Seat("enemy", Team::Red, {10, 0, 0});
        Build(GameMode::TeamSoccer);
        Settle();
        spawner = hud->boltSpawner;
    }
    Velkor::BoltViewSpawner* spawner = nullptr;
};

TEST_F(HudBolts, ACountDrawIsRoundedUpAndNoneSpawnsNothing) {
    struct Case {
        float draw;
        std::size_t bolts;
    };
    for (const Case c : {Case{3.2f, 4}, Case{3.0f, 3}, Case{0.0f, 0}, Case{-1.0f, 0}}) {
        SCOPED_TRACE(c.draw);
        spawner->bolts.clear();
        spawner->countRange = {c.draw, c.draw};
        spawner->Spawn({10, 0, 0});
        EXPECT_EQ(spawner->bolts.size(), c.bolts);
    }
}

// What is only shown draws from a stream of its own: a shown match and a headless one draw the same.
TEST_F(HudBolts, SpawningDrawsNothingFromTheMatchsRandomStream) {
    engine::RandomStream before = engine::Random::Current();
    spawner->countRange = {2, 6};
    spawner->Spawn({10, 0, 0});
    ASSERT_FALSE(spawner->bolts.empty());
    EXPECT_EQ(engine::Random::Current().NextU64(), before.NextU64());
}

TEST_F(HudBolts, BoltsPopWhereTheVictimWasSeenWaitThenFlyToTheKillCounterAndGo) {
    ASSERT_GT(glm::length(hud->boltTargetPos), 0.0f);  // the counter's place, once laid out
    spawner->countRange = {3, 3};
    spawner->posXZRange = {0, 0};
    spawner->posYRange = {0, 0};
    spawner->remainTimeRange = {0.5f, 0.5f};
    spawner->Spawn({10, 0, 0});
    ASSERT_EQ(spawner->bolts.size(), 3u);
    const glm::vec2 start = spawner->bolts[0].position;
    // On screen, and not yet at the counter in the top-left corner.
    EXPECT_GT(start.x, 640.0f);
    EXPECT_GT(glm::length(start - hud->boltTargetPos), 300.0f);
    ASSERT_NE(spawner->bolts[0].icon, nullptr);
    EXPECT_EQ(spawner->layer->children().size(), 3u);
    Seconds(0.4f);
    EXPECT_EQ(spawner->bolts[0].position, start);  // still waiting
    Seconds(0.3f);
    ASSERT_FALSE(spawner->bolts.empty());
    const float left = glm::length(spawner->bolts[0].position - hud->boltTargetPos);
    EXPECT_LT(left, glm::length(start - hud->boltTargetPos));
    Seconds(3.0f);
    EXPECT_TRUE(spawner->bolts.empty());
    EXPECT_TRUE(spawner->layer->children().empty());
}

TEST_F(HudBolts, WithoutAnInterfaceToFlyToTheyStayWhereTheyAre) {
    spawner->countRange = {1, 1};
    spawner->remainTimeRange = {0, 0};
    spawner->Spawn({10, 0, 0});
    spawner->gameUI = nullptr;
    const glm::vec2 start = spawner->bolts.at(0).position;
    Seconds(1.0f);
    EXPECT_EQ(spawner->bolts.at(0).position, start);
}

// A bolt accelerates: each frame it may cover its flight time so far times the frame time times
// its speed, and it has arrived once within 50 pixels of the counter.
TEST(BoltFlight, ItAcceleratesAndArrivesWithinFiftyPixels) {
    Velkor::BoltView bolt;
    bolt.moveSpeed = 1000.0f;
    bolt.rotateAnimation = false;
    const glm::vec2 target{0, 0};
    bolt.position = {1000, 0};
    EXPECT_FALSE(bolt.Step(0.1f, target, 1.0f));
    EXPECT_FLOAT_EQ(bolt.position.x, 1000.0f - 0.1f * 0.1f * 1000.0f);
    EXPECT_FALSE(bolt.Step(0.1f, target, 1.0f));
    EXPECT_FLOAT_EQ(bolt.position.x, 990.0f - 0.2f * 0.1f * 1000.0f);
    bolt.position = {51, 0};
    bolt.moveTime = 0.0f;
    bolt.moveSpeed = 0.0f;
    EXPECT_FALSE(bolt.Step(0.1f, target, 1.0f));
    bolt.position = {49, 0};
    EXPECT_TRUE(bolt.Step(0.1f, target, 1.0f));
}

}  // namespace
