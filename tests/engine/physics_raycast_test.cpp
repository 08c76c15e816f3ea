/*
 * Checks ray casts against boxes and spheres placed in a running application. Small helpers build
 * an object with one collider and wrap the cast so that a miss is an empty optional; the tests
 * then compare the collider, distance, point and normal with values worked out by hand. Casting
 * happens on the horizontal plane, so the height of a ray and the vertical part of its direction
 * do not change what it hits. No test body steps the application between placing an object and
 * casting.
 */
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "tests/support/test_app.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using engine::SphereCollider;
using velkor::testing::AppTest;

constexpr int kWallLayer = 11;
// A mask has one bit per layer. By the same rule the mask 1 in the table below means layer 0, and
// 1 << 5 means layer 5.
constexpr int kWallMask = 1 << kWallLayer;

GameObject* Object(const std::string& name, glm::vec3 position, int layer, float yaw = 0.0f) {
    auto* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition(position);
    go->transform().SetLocalEulerAngles({0, yaw, 0});
    return go;
}

// The size is the full edge length, not half of it: a box at x = 12 with size 2 spans 11 to 13, so
// a ray from 0 meets it at 11. The yaw is in degrees.
GameObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = kWallLayer,
                float yaw = 0) {
    GameObject* go = Object(name, position, layer, yaw);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

GameObject* Sphere(const std::string& name, glm::vec3 position, float radius, int layer,
                   bool trigger = false) {
    GameObject* go = Object(name, position, layer);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(trigger);
    return go;
}

// Turns the bool and the out parameter into an optional, so a test cannot read a record that a
// miss left unfilled. Triggers are passed over unless asked for.
std::optional<RaycastHit> Cast(glm::vec3 origin, glm::vec3 direction, float maxDistance = Physics::kInfinity,
                               int mask = Physics::kAllLayers, bool triggers = false) {
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, maxDistance, mask, &hit, triggers)) return std::nullopt;
    return hit;
}

using PhysicsRaycast = AppTest;

// Along +x: a trigger on the wall layer, a moving post on layer 0, then two walls.
TEST_F(PhysicsRaycast, NearestHitOnTheMaskedLayers) {
    // The shapes stand in order along the ray: the zone spans x = 4 to 6, the post 7 to 9, the
    // wall 11 to 13 and the far wall 19 to 21. The first shape a row does not filter out must win.
    Sphere("zone", {5, 0, 0}, 1.0f, kWallLayer, true);
    Sphere("post", {8, 0, 0}, 1.0f, 0)->AddComponent<engine::Rigidbody>();
    Box("wall", {12, 0, 0}, {2, 1, 40});
    Box("far wall", {20, 0, 0}, {2, 1, 40});
    const struct {
        const char* name;
        int mask;
        bool triggers;
        float maxDistance;
        const char* hit;  // null: a miss
        float distance;
    } cases[] = {
        {"every layer", Physics::kAllLayers, false, Physics::kInfinity, "post", 7},
        {"wall mask", kWallMask, false, Physics::kInfinity, "wall", 11},
        {"wall mask with triggers", kWallMask, true, Physics::kInfinity, "zone", 4},
        {"layer 0", 1, false, Physics::kInfinity, "post", 7},
        {"empty layer", 1 << 5, false, Physics::kInfinity, nullptr, 0},
        {"too short", kWallMask, false, 10.5f, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ray runs at y = 2, above the walls, which end at 0.5, and the spheres, which end at
        // 1. The hits therefore depend on height being ignored.
        const auto hit = Cast({0, 2, 0}, {1, 0, 0}, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(hit.has_value(), c.hit != nullptr);
        if (!hit) continue;
        EXPECT_EQ(hit->collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // The origin has x = 0 and the direction is the unit x axis, so the hit point's x equals
        // the distance.
        EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
        EXPECT_EQ(hit->point.y, 2.0f);  // the ray's height
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-5f);
        // Only the post was given a Rigidbody; a collider without one reports null.
        EXPECT_EQ(hit->rigidbody() != nullptr, std::string(c.hit) == "post");
    }
}

TEST_F(PhysicsRaycast, ShapesAreHitWhereTheyAreNow) {
    const float r = std::sqrt(0.5f);
    Sphere("ball", {10, 0, 10}, 2.0f, 0);
    auto hit = Cast({0, 0, 0}, {1, 0, 1});
    ASSERT_TRUE(hit);
    // The centre is 10 * sqrt(2) = 14.14 away along the diagonal and the surface one radius
    // nearer, at 12.14. The direction (1, 0, 1) is not unit length, so this also shows that
    // distances are in world units.
    EXPECT_NEAR(hit->distance, 10.0f * std::sqrt(2.0f) - 2.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -r, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -r, 1e-4f);

    // Turned 45 degrees, the wall faces back towards (-1, 0, 1).
    GameObject* wall = Box("turned", {10, 0, -10}, {2, 1, 40}, kWallLayer, 45.0f);
    hit = Cast({0, 0, -10}, {1, 0, 0}, Physics::kInfinity, kWallMask);
    ASSERT_TRUE(hit);
    // The near face lies 1 from the centre along its normal. The ray meets it at 45 degrees, which
    // stretches that gap to 1 / cos 45 = 1.414 along x, so the hit is at 8.586.
    EXPECT_NEAR(hit->distance, 10.0f - std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(hit->normal.x, -r, 1e-4f);
    EXPECT_NEAR(hit->normal.z, r, 1e-4f);

    // Moved by code and not yet stepped, the wall is already hit at its new place.
    wall->transform().SetPosition({30, 0, -10});
    hit = Cast({0, 0, -10}, {1, 0, 0}, Physics::kInfinity, kWallMask);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 30.0f - std::sqrt(2.0f), 1e-3f);

    // Deactivating takes effect at once as well, with no step in between.
    wall->SetActive(false);
    EXPECT_FALSE(Cast({0, 0, -10}, {1, 0, 0}, Physics::kInfinity, kWallMask));
}

TEST_F(PhysicsRaycast, DegenerateRays) {
    Box("wall", {12, 0, 0}, {2, 1, 40});
    Box("far wall", {20, 0, 0}, {2, 1, 40});
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 1, 0}));  // straight up: no direction on the plane
    EXPECT_FALSE(Cast({0, 0, 0}, {1, 0, 0}, 0.0f));
    // Height is ignored in the direction.
    auto hit = Cast({0, 0, 0}, {1, 5, 0});
    ASSERT_TRUE(hit);
    // The direction (1, 5, 0) counts as (1, 0, 0), so the face at x = 11 is 11 away. Measured
    // along the slanted ray it would be 11 * sqrt(26), about 56.
    EXPECT_NEAR(hit->distance, 11.0f, 1e-3f);
    // From inside a wall the ray goes on to the next one.
    hit = Cast({12, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    // The origin x = 12 is inside the first wall, which ends at 13; leaving through that far face
    // is not a hit.
    EXPECT_EQ(hit->collider->gameObject().name(), "far wall");
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));  // no hit record wanted
}

}  // namespace
