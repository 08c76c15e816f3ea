/*
 * Checks three groups of geometry helpers against results worked out by hand: turning 2D
 * directions into degrees and back, finding where a path bounces off a plane to reach a target,
 * and telling whether a point lies in a box. The box is tested both under an object's transform
 * and directly in world space.
 */
#include "core/math/math.h"

#include "engine/scene/game_object.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace Math = Velkor::Math;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(MathAngles, Vector2toDegreeMeasuresClockwiseFromTheSecondAxis) {
    struct Case {
        glm::vec2 v;
        float degree;
    };
    // The zero vector has no direction and gives 0. The last case matters because atan2 turns a
    // negative zero into -180 degrees, which still has to come out as 180.
    for (const Case c : {Case{{0, 1}, 0}, Case{{1, 0}, 90}, Case{{0, -1}, 180}, Case{{-1, 0}, 270},
                         Case{{1, 1}, 45}, Case{{-1, 1}, 315}, Case{{-1, -1}, 225}, Case{{0, 0}, 0},
                         Case{{-0.0f, -1}, 180}}) {
        EXPECT_NEAR(Math::Vector2toDegree(c.v), c.degree, 1e-3f) << c.v.x << "," << c.v.y;
    }
    // However slightly left of +second axis, the angle stays below 360.
    const float nearlyFull = Math::Vector2toDegree({-1e-9f, 1.0f});
    // The raw angle is a tiny negative number, and adding 360 to it in float rounds to exactly
    // 360. Plain wrapping would therefore leave the range.
    EXPECT_GE(nearlyFull, 0.0f);
    EXPECT_LT(nearlyFull, 360.0f);
}

TEST(MathAngles, DegreeToVector2IsTheInverse) {
    struct Case {
        float degree;
        glm::vec2 v;
    };
    // -90 and 270 give the same direction, so the input may lie outside 0 to 360.
    for (const Case c : {Case{0, {0, 1}}, Case{90, {1, 0}}, Case{180, {0, -1}}, Case{270, {-1, 0}}, Case{-90, {-1, 0}}}) {
        const glm::vec2 v = Math::DegreeToVector2(c.degree);
        EXPECT_NEAR(v.x, c.v.x, 1e-5f) << c.degree;
        EXPECT_NEAR(v.y, c.v.y, 1e-5f) << c.degree;
    }
    for (float degree : {10.0f, 135.0f, 200.0f, 359.0f})
        EXPECT_NEAR(Math::Vector2toDegree(Math::DegreeToVector2(degree)), degree, 1e-3f);
}

TEST(MathBounce, MirrorsTheTargetInTheWall) {
    // A wall at x = 5 facing back to the arena.
    const engine::Plane wall({-1, 0, 0}, glm::vec3(5, 0, 0));
    auto hit = Math::CalculateBouncePointOnPlane({0, 0, 0}, {0, 0, 10}, wall);
    ASSERT_TRUE(hit.has_value());
    // Mirrored in x = 5, the target becomes (10, 0, 10). The line to it from the origin meets the
    // wall halfway, at z = 5.
    ExpectNear(*hit, {5, 0, 5});

    hit = Math::CalculateBouncePointOnPlane({0, 0, 0}, {2, 0, 10}, wall);
    ASSERT_TRUE(hit.has_value());
    // The mirror is now (8, 0, 10), so x reaches 5 after 5/8 of the way, where z is 6.25.
    ExpectNear(*hit, {5, 0, 6.25f});
}

TEST(MathBounce, OppositeSidesAndParallelRaysAnswerByTheRayTest) {
    const engine::Plane floor({0, 1, 0}, glm::vec3(0));
    struct Case {
        glm::vec3 source, target;
        bool hits;
        glm::vec3 point;
    };
    // In the first case the mirror is (4, 1, 0). The ray falls by 1 for every 4 along x, so from
    // height 2 it lands at x = 8, beyond the mirror itself: the path is a ray and doesn't end
    // there.
    const Case cases[] = {
        // Target below, source higher than the mirror: the ray still comes down onto the plane.
        {{0, 2, 0}, {4, -1, 0}, true, {8, 0, 0}},
        // Target below, mirror higher than the source: the ray climbs away.
        {{0, 1, 0}, {4, -2, 0}, false, {}},
        // Mirror level with the source: parallel to the plane.
        {{0, 1, 0}, {4, -1, 0}, false, {}},
        // The source is the mirror itself: no direction at all.
        {{0, 1, 0}, {0, -1, 0}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y);
        const auto hit = Math::CalculateBouncePointOnPlane(c.source, c.target, floor);
        // A fatal check is needed because the next step reads the point, which exists only on a
        // hit.
        ASSERT_EQ(hit.has_value(), c.hits);
        if (c.hits) {
            ExpectNear(*hit, c.point);
        }
    }
}

class MathBox : public velkor::testing::AppTest {};

TEST_F(MathBox, ContainsIsStrictAndUsesTheUnscaledLocalSize) {
    auto* object = engine::GameObject::Create("Goal");
    object->transform().SetPosition({10, 0, 0});
    object->transform().SetLocalEulerAngles({0, 90, 0});
    object->transform().SetLocalScale(glm::vec3(2.0f));
    // The size gives full edge lengths around the local centre. With centre 1 and length 4, z runs
    // from -1 to 3, while x and y run from -1 to 1.
    const Velkor::BoxVolume box{&object->transform(), {0, 0, 1}, {2, 2, 4}};
    const auto world = [&](glm::vec3 local) { return object->transform().TransformPoint(local); };

    struct Case {
        glm::vec3 local;
        bool inside;
    };
    for (const Case c : {Case{{0, 0, 1}, true}, Case{{0.9f, 0.9f, 2.9f}, true}, Case{{-0.9f, -0.9f, -0.9f}, true},
                         Case{{1.1f, 0, 1}, false}, Case{{0, 0, 3.1f}, false}, Case{{0, 0, -1.1f}, false}}) {
        EXPECT_EQ(Math::Contains(box, world(c.local)), c.inside) << c.local.x << "," << c.local.y << "," << c.local.z;
    }
    // The yaw turned local +x onto world -z, and scale 2 doubles distances.
    EXPECT_TRUE(Math::Contains(box, {12, 0, -1.8f}));
    // Seen from the object, the offset is (2, 0, -2.2). Undoing the yaw and the scale gives local
    // x = 1.1, just past the face at 1; the point before it has x = 0.9. Local z is 1 for both.
    EXPECT_FALSE(Math::Contains(box, {12, 0, -2.2f}));
}

TEST(MathBoxWorld, BoxWithoutTransformSitsInWorldSpaceAndItsFacesAreOutside) {
    const Velkor::BoxVolume box{nullptr, {1, 0, 0}, {2, 2, 2}};
    EXPECT_TRUE(Math::Contains(box, {1.5f, 0.5f, -0.5f}));
    EXPECT_FALSE(Math::Contains(box, {2.5f, 0, 0}));
    // The box spans 0 to 2 in x and -1 to 1 in y, so this point and the next lie exactly on a
    // face.
    EXPECT_FALSE(Math::Contains(box, {2, 0, 0}));
    EXPECT_FALSE(Math::Contains(box, {1, -1, 0}));
}

}  // namespace
