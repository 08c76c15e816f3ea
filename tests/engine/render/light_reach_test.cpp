#include "engine/render/light_reach.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Box3;
using engine::PointLight;

TEST(LightReach, ALightReachesABoxOnlyWithinItsRangeOfTheNearestPoint) {
    const Box3 box{{-2, 0, -1}, {2, 1, 1}};
    struct Case {
        std::string what;
        glm::vec3 light;
        float range;
        bool reaches;
    };
    const Case cases[] = {
        {"inside the box", {0, 0.5f, 0}, 0.1f, true},
        {"beside a face, just in range", {4.9f, 0.5f, 0}, 3.0f, true},
        {"beside a face, just out of range", {5.1f, 0.5f, 0}, 3.0f, false},
        // Off a corner the distance is to the corner, not to either face's plane.
        {"off a corner, within both faces' distance but not the corner's", {4.5f, 0.5f, 3.5f}, 3.0f, false},
        {"off a corner, in range of it", {4.0f, 0.5f, 2.5f}, 3.0f, true},
        {"above the top", {0, 3.5f, 0}, 3.0f, true},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Reaches(PointLight{c.light, {1, 1, 1}, c.range, 1.0f}, box), c.reaches) << c.what;
    EXPECT_FALSE(engine::Reaches(PointLight{{0, 0, 0}, {1, 1, 1}, 100.0f, 1.0f}, Box3{})) << "an empty box";
}

TEST(LightReach, AMeshsBoxFollowsItsPlacementTurnAndScale) {
    const Box3 local = engine::BoundsOf(engine::MakeBox({2, 2, 2}));
    EXPECT_EQ(local.min, glm::vec3(-1));
    EXPECT_EQ(local.max, glm::vec3(1));
    EXPECT_TRUE(engine::BoundsOf(engine::MeshData{}).empty());

    const glm::mat4 moved = glm::translate(glm::mat4(1), {10, 0, 0});
    const glm::mat4 stretched = glm::scale(moved, {3, 1, 1});
    const glm::mat4 turned = glm::rotate(moved, glm::radians(45.0f), {0, 1, 0});
    const Box3 a = engine::Transformed(local, moved), b = engine::Transformed(local, stretched), c = engine::Transformed(local, turned);
    EXPECT_EQ(a.min, glm::vec3(9, -1, -1));
    EXPECT_EQ(b.min.x, 7.0f);
    EXPECT_EQ(b.max.x, 13.0f);
    // A quarter turn's half: the corners swing out to √2 along x and z.
    EXPECT_NEAR(c.max.x, 10.0f + std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(c.min.z, -std::sqrt(2.0f), 1e-4f);
    // So a light 2.5 to the side reaches the stretched box and not the one only moved.
    const PointLight light{{14.5f, 0, 0}, {1, 1, 1}, 2.0f, 1.0f};
    EXPECT_FALSE(engine::Reaches(light, a));
    EXPECT_TRUE(engine::Reaches(light, b));
}

}  // namespace
