/*
 * Runs arena geometry through a live match: where a bank shot meets a long wall, what a wall ray
 * reports, and how a ball entering a goal is posted. Each test opens its own soccer match before
 * it asks MapManager::Instance() for anything. The last test also lets time pass and reads the
 * outcome from the arbiter's game events.
 */
#include "arbiter/records/game_events.h"
#include "match/arena/goal.h"
#include "match/arena/map_manager.h"
#include "scenes/arena/arena_builder.h"
#include "tests/pilot/arena_fixture.h"

namespace Velkor {
namespace {

using testing::ArenaTest;
namespace geo = ArenaGeometry;

class ArenaGeometryTest : public ArenaTest {};

TEST_F(ArenaGeometryTest, BankShotsUseTheNearerLongWall) {
    Open(GameMode::TeamSoccer, {{"", Team::Blue}, {"_ai_player_Foe", Team::Red}});
    auto* map = MapManager::Instance();
    ASSERT_TRUE(map);
    struct Case {
        glm::vec3 source, target;
        float wallZ;
    };
    for (const Case& c : {Case{{-20, 0, 0}, {20, 0, 0}, geo::HalfWidth},  // equally far: the top wall
                          Case{{-20, 0, 10}, {20, 0, 10}, geo::HalfWidth},
                          Case{{-20, 0, -10}, {20, 0, -5}, -geo::HalfWidth}}) {
        // The expected z follows the side the pilots are on: z = 10 gives +HalfWidth, z = -10 and
        // -5 give -HalfWidth.
        auto p = map->CalculateBouncePoint(c.source, c.target);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->z, c.wallZ, 1e-3f);
        EXPECT_GT(p->x, c.source.x);
        EXPECT_LT(p->x, c.target.x);
    }
}

TEST_F(ArenaGeometryTest, WallRaysSeeOnlyWalls) {
    Open(GameMode::TeamSoccer, {{"", Team::Blue}, {"_ai_player_Foe", Team::Red}});
    // The foe stands in the ray's path at x = 20, so a hit at HalfLength shows that pilots don't
    // stop it.
    PlacePilot("_ai_player_Foe", {20, 0, 0});
    Frames(1);
    auto hit = MapManager::Instance()->GetWallHitData({0, 0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, geo::HalfLength, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hit->object, MapManager::Instance()->rightWall);
    // A zero direction yields an empty result, not a hit.
    EXPECT_FALSE(MapManager::Instance()->GetWallHitData({0, 0, 0}, {0, 0}));
}

TEST_F(ArenaGeometryTest, AShotIntoAGoalIsReportedWithThatGoal) {
    Open(GameMode::TeamSoccer, {{"", Team::Blue}, {"_ai_player_Foe", Team::Red}});
    Play();
    PlacePilot("_ai_player_Foe", {0, 0, 25});
    PlacePilot(match->userPlayer->uid, {0, 0, -25});
    ShootBallFrom(match->userPlayer->uid, {30, 0, 0}, {1, 0});
    Seconds(1.0f);
    std::vector<Team> goals;
    for (auto& e : arbiter->LastUpdatedGameRoomData()->gameEvents)
        if (auto g = e->type == GameEventType::Goal ? e->Parse<GameEventGoal>() : nullptr) goals.push_back(g->team);
    // Blue shot, yet the event carries Red: the team names the goal entered, not the scorer.
    EXPECT_EQ(goals, std::vector<Team>{Team::Red});
    EXPECT_EQ(match->redGoal->displayName(), "RedGoal");
}

}  // namespace
}  // namespace Velkor
