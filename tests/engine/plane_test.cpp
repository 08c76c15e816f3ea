/*
 * Checks planes built from a normal and either a point or a distance: the signed distance of a
 * point, the closest point and ray hits. A point p is on the plane when dot(normal, p) + distance
 * is 0, and the expected numbers follow from that.
 */
#include "engine/math/plane.h"

#include <gtest/gtest.h>

namespace {

using engine::Plane;

TEST(PlaneTest, NormalIsKeptUnitAndTheDistanceSigned) {
    const Plane plane(glm::vec3(0, 3, 0), glm::vec3(7, 2, -4));  // y = 2, facing up
    EXPECT_FLOAT_EQ(glm::length(plane.normal), 1.0f);
    // The normal (0, 3, 0) is scaled to (0, 1, 0) first, and the distance is then -dot(normal,
    // point) = -2. A point at height 5 gives 5 - 2 = 3, and one at height -1 gives -3.
    EXPECT_FLOAT_EQ(plane.distance, -2.0f);
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({1, 5, 1}), 3.0f);
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({1, -1, 1}), -3.0f);
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({9, 2, 9}), 0.0f);

    const glm::vec3 closest = plane.ClosestPointOnPlane({3, -6, 4});
    EXPECT_FLOAT_EQ(closest.x, 3.0f);
    EXPECT_FLOAT_EQ(closest.y, 2.0f);
    EXPECT_FLOAT_EQ(closest.z, 4.0f);
}

TEST(PlaneTest, ClosestPointOnATiltedPlane) {
    const Plane plane(glm::vec3(1, 1, 0), 0.0f);
    // The unit normal is (0.707, 0.707, 0), so the point is 1.414 away. Going back that far along
    // the normal takes 1 off both x and y, giving (1, -1, 5).
    const glm::vec3 closest = plane.ClosestPointOnPlane({2, 0, 5});
    EXPECT_NEAR(closest.x, 1.0f, 1e-5f);
    EXPECT_NEAR(closest.y, -1.0f, 1e-5f);
    EXPECT_NEAR(closest.z, 5.0f, 1e-5f);
    EXPECT_NEAR(plane.GetDistanceToPoint(closest), 0.0f, 1e-5f);
}

TEST(PlaneTest, RaycastHitsOnlyInFrontOfTheOrigin) {
    const Plane wall(glm::vec3(-1, 0, 0), glm::vec3(5, 0, 0));  // x = 5
    struct Case {
        glm::vec3 origin, direction;
        bool hits;
        float distance;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, true, 5.0f},
        {{0, 0, 0}, {10, 0, 0}, true, 5.0f},  // distance along the unit direction
        {{0, 0, 0}, {1, 0, 1}, true, 5.0f * std::sqrt(2.0f)},
        {{8, 0, 0}, {-1, 0, 0}, true, 3.0f},  // from behind the wall: planes have two sides
        {{0, 0, 0}, {-1, 0, 0}, false, 0},    // the plane is behind
        {{0, 0, 0}, {0, 0, 1}, false, 0},     // parallel
        {{5, 0, 0}, {1, 0, 0}, false, 0},     // starts on the plane
        {{0, 0, 0}, {0, 0, 0}, false, 0},     // no direction
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin.x << " dir " << c.direction.x << "," << c.direction.z);
        const auto hit = wall.Raycast(c.origin, c.direction);
        // Checked with ASSERT because the distance below is read from the optional, which must not
        // be empty.
        ASSERT_EQ(hit.has_value(), c.hits);
        if (c.hits) {
            EXPECT_NEAR(*hit, c.distance, 1e-4f);
        }
    }
}

TEST(PlaneTest, ZeroNormalGivesAPlaneNothingHits) {
    const Plane plane(glm::vec3(0), glm::vec3(1, 2, 3));
    // The ray passes straight through the point the plane was built from, and still must miss,
    // since a zero normal has no direction to scale to unit length.
    EXPECT_FALSE(plane.Raycast({0, 0, 0}, {1, 2, 3}).has_value());
}

}  // namespace
