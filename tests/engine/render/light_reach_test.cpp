/*
 * Checks the geometry that decides which boxes a point light touches and which pixels they cover.
 * Mesh bounds are taken in local space, moved into the world as axis-aligned boxes, tested against
 * a light's range or cut down to the part it can light, and then projected to a pixel rectangle.
 * Empty boxes and rectangles are followed through these steps too.
 */
#include "engine/render/light_reach.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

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
    // Beside the face at x = 2 the distances are 2.9 and 3.1 against a range of 3. Off the corner,
    // gaps of 2.5 and 2.5 give about 3.54, out of range, while 2 and 1.5 give 2.5, in range.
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
    // The scale is applied before the move, so the box stretches about its own centre: 10 - 3 = 7
    // to 10 + 3 = 13.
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
    // The light reaches down to x = 12.5: the moved box ends at 11, the stretched one at 13.
    EXPECT_FALSE(engine::Reaches(light, a));
    EXPECT_TRUE(engine::Reaches(light, b));
}

TEST(LightReach, ALightsPartOfABoxIsTheirOverlap) {
    const Box3 tile{{0, -1, 0}, {24, 0, 24}};
    // The light counts as a cube of its range, here x 14 to 26, y -5 to 7 and z -2 to 10, which is
    // then cut to the tile.
    const Box3 part = engine::LitPart(PointLight{{20, 1, 4}, {1, 1, 1}, 6.0f, 1.0f}, tile);
    EXPECT_EQ(part.min, glm::vec3(14, -1, 0));
    EXPECT_EQ(part.max, glm::vec3(24, 0, 10));
    EXPECT_TRUE(engine::LitPart(PointLight{{40, 1, 4}, {1, 1, 1}, 6.0f, 1.0f}, tile).empty()) << "a light beside the tile";
}

TEST(LightReach, ABoxsPixelsAreBoundedOnTheTargetWithAPixelToSpare) {
    using engine::PixelRect;
    // Clip space as the world: x and y from -1 to 1 across a 100 x 50 target, y up as the driver counts.
    const glm::mat4 flat(1.0f);
    const glm::mat4 eye = glm::perspective(glm::radians(60.0f), 2.0f, 0.1f, 100.0f);
    struct Case {
        std::string what;
        glm::mat4 viewProjection;
        Box3 box;
        PixelRect expected;
    };
    // Edges are rounded outwards, widened by one pixel and clamped. In the first case x covers 25
    // to 75, giving 24 to 76, and y covers 12.5 to 37.5, giving 11 to 39. The far case needs its
    // clamp before any conversion to int, which is undefined for a float that large.
    const Case cases[] = {
        {"in the middle", flat, {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}, {24, 11, 52, 28}},
        {"low on the left: not flipped", flat, {{-1, -1, 0}, {-0.81f, -0.62f, 0}}, {0, 0, 11, 11}},
        {"past the right edge: clamped", flat, {{0.9f, 0, 0}, {3, 0.22f, 0}}, {94, 24, 6, 8}},
        {"past the edge by far", flat, {{1e20f, 0, 0}, {1e21f, 1, 0}}, {100, 24, 0, 26}},
        {"reaching behind the eye: all of it", eye, {{-1, -1, -5}, {1, 1, 5}}, {0, 0, 100, 50}},
        {"nothing", flat, Box3{}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const PixelRect r = engine::ScreenBounds(c.box, c.viewProjection, 100, 50);
        EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height), std::tie(c.expected.x, c.expected.y, c.expected.width, c.expected.height))
            << c.what << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    const PixelRect both = engine::Union(PixelRect{10, 20, 5, 5}, PixelRect{30, 2, 4, 4});
    EXPECT_EQ(std::tie(both.x, both.y, both.width, both.height), std::make_tuple(10, 2, 24, 23));
    // Counted as a point at the origin, the empty rectangle would stretch the result to 0, 0, 34,
    // 6.
    const PixelRect one = engine::Union(PixelRect{}, PixelRect{30, 2, 4, 4});
    EXPECT_EQ(std::tie(one.x, one.y, one.width, one.height), std::make_tuple(30, 2, 4, 4)) << "an empty one adds nothing";
}

}  // namespace
