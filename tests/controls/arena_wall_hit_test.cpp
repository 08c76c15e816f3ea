/*
 * Checks where a ray along the floor first meets the arena's walls, from a table of starts and
 * directions. Each row builds a fresh layout, switches its goals on or off, asks for the hit and
 * compares point and distance. A row without a point expects an empty result.
 */
#include "controls/arena_wall_hit.h"

#include <gtest/gtest.h>

namespace velkor::testing {
namespace {

using Velkor::ArenaLayout;
using Velkor::ArenaWallHitData;

// The default arena: 100 by 60, goal mouths 20 wide and 4 deep at both ends.
TEST(ArenaWallHit, TheNearestWallAlongTheDirection) {
    struct Case {
        const char* what;
        bool goals;
        glm::vec3 start;
        glm::vec2 direction;
        std::optional<glm::vec3> point;
    };
    // In the pocket row the ray is at z = 9 when x = 50, inside the mouth's half width of 10, so
    // it goes on and meets z = 10 at x = 51.1, before the back at 54.
    const Case cases[] = {
        {"side wall", true, {0, 0, 0}, {0, 1}, glm::vec3(0, 0, 30)},
        {"end wall beside the goal", true, {0, 0, 20}, {-3, 0}, glm::vec3(-50, 0, 20)},
        {"into the goal to its back", true, {0, 0, 0}, {1, 0}, glm::vec3(54, 0, 0)},
        {"no goals: the end wall", false, {0, 0, 0}, {1, 0}, glm::vec3(50, 0, 0)},
        {"through the mouth to the pocket's side", true, {40, 0, 0}, {1, 0.9f}, glm::vec3(40 + 10 / 0.9f, 0, 10)},
        {"corner", true, {20, 0, 0}, {1, 1}, glm::vec3(50, 0, 30)},
        {"keeps the height", true, {0, 2, 0}, {0, -1}, glm::vec3(0, 2, -30)},
        {"no direction", true, {0, 0, 0}, {0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaLayout arena;
        arena.goals = c.goals;
        const auto hit = ArenaWallHitData(arena, c.start, c.direction);
        ASSERT_EQ(hit.has_value(), c.point.has_value());
        if (!hit) continue;
        EXPECT_NEAR(hit->point.x, c.point->x, 1e-3f);
        EXPECT_NEAR(hit->point.y, c.point->y, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.point->z, 1e-3f);
        // The distance is in arena units whatever the direction's length: the {-3, 0} row expects
        // 50.
        EXPECT_NEAR(hit->distance, glm::distance(glm::vec2(c.start.x, c.start.z), glm::vec2(c.point->x, c.point->z)), 1e-3f);
    }
}

}  // namespace
}  // namespace velkor::testing
