#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "tests/support/test_app.h"

#include <cmath>

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Rigidbody;
using engine::SphereCollider;
using velkor::testing::AppTest;

GameObject* Wall(glm::vec3 position, glm::vec3 size, float yaw = 0.0f) {
    auto* go = GameObject::Create("wall");
    go->transform().SetPosition(position);
    go->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// The arena ball: bounces without losing speed.
Rigidbody* Ball(glm::vec3 position, glm::vec3 velocity, float radius = 1.0f) {
    auto* go = GameObject::Create("ball");
    go->transform().SetPosition(position);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseContinuousCollision(true);
    rb->SetVelocity(velocity);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetRestitution(1.0f);
    sphere->SetFriction(0.0f);
    return rb;
}

// Walls 2 units thick whose inner faces are at x = +-20 and z = +-15.
void Arena() {
    Wall({21, 0, 0}, {2, 1, 34});
    Wall({-21, 0, 0}, {2, 1, 34});
    Wall({0, 0, 16}, {44, 1, 2});
    Wall({0, 0, -16}, {44, 1, 2});
}

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using PhysicsMotion = AppTest;

struct BounceCase {
    const char* name;
    float wallYaw;
    glm::vec3 in;
    glm::vec3 out;
    float seconds = 0.5f;
};

TEST_F(PhysicsMotion, BallMirrorsOffAWallAndKeepsItsSpeed) {
    const BounceCase cases[] = {
        {"head-on", 0.0f, {50, 0, 0}, {-50, 0, 0}},
        {"oblique", 0.0f, {30, 0, 40}, {-30, 0, 40}},
        // Yawed 45 degrees the wall faces (-1, 0, 1): a ball along +x leaves along +z.
        {"turned wall", 45.0f, {50, 0, 0}, {0, 0, 50}},
        {"slow", 0.0f, {5, 0, 0}, {-5, 0, 0}, 2.5f},
    };
    for (const BounceCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* wall = Wall({10, 0, 0}, {2, 1, 40}, c.wallYaw);
        Rigidbody* ball = Ball({0, 0, 0}, c.in);
        Seconds(c.seconds);
        ExpectVec(ball->velocity(), c.out, 1e-3f);
        EXPECT_LT(ball->transform().position().x, 9.0f);
        engine::Destroy(wall);
        engine::Destroy(&ball->gameObject());
        Frames(1);
    }
}

class PhysicsSpeeds : public AppTest, public ::testing::WithParamInterface<float> {};

// At every frame the ball is inside the arena and as fast as it was shot, whatever the speed (the
// fastest moves 3/4 of Box2D's per-step limit).
TEST_P(PhysicsSpeeds, BallNeverTunnelsNorLosesSpeed) {
    const float speed = GetParam();
    Arena();
    const glm::vec3 velocity = glm::normalize(glm::vec3(0.8f, 0.0f, 0.6f)) * speed;
    Rigidbody* ball = Ball({0, 0, 0}, velocity);
    int bounces = 0;
    glm::vec3 last = velocity;
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        const glm::vec3 p = ball->transform().position();
        ASSERT_LE(std::abs(p.x), 19.05f) << "frame " << frame;
        ASSERT_LE(std::abs(p.z), 14.05f) << "frame " << frame;
        ASSERT_NEAR(glm::length(ball->velocity()), speed, speed * 1e-4f) << "frame " << frame;
        if (ball->velocity() != last) ++bounces;
        last = ball->velocity();
    }
    EXPECT_GE(bounces, static_cast<int>(speed * 3 / 40));  // it really crossed the arena
}

INSTANTIATE_TEST_SUITE_P(Speeds, PhysicsSpeeds, ::testing::Values(20.0f, 250.0f, 600.0f));

TEST_F(PhysicsMotion, TransformFollowsTheBodyAndKeepsItsHeight) {
    Rigidbody* moving = Ball({0, 3, 0}, {10, 0, -5});
    Rigidbody* resting = Ball({30.3f, 7, 0.7f}, {0, 0, 0});
    Seconds(0.5f);
    ExpectVec(moving->transform().position(), {5, 3, -2.5f}, 1e-4f);
    ExpectVec(moving->position(), {5, 3, -2.5f}, 1e-4f);
    // A body that did not move leaves its transform bit for bit.
    EXPECT_EQ(resting->transform().position(), glm::vec3(30.3f, 7, 0.7f));
}

TEST_F(PhysicsMotion, CodeMovingTheTransformTeleportsTheBody) {
    Rigidbody* ball = Ball({0, 0, 0}, {10, 0, 0});
    Frames(5);
    ball->transform().SetPosition({-30, 2, 40});  // a respawn
    Frames(1);
    ExpectVec(ball->transform().position(), {-29.8f, 2, 40}, 1e-4f);
    ExpectVec(ball->velocity(), {10, 0, 0}, 1e-4f);

    ball->SetPosition({5, 0, 5});
    EXPECT_EQ(ball->position(), glm::vec3(5, 0, 5));
}

TEST_F(PhysicsMotion, TurningTheTransformTurnsTheBody) {
    // A long thin body along its local z: yawed 90 degrees it lies along x and meets the wall at x = 10
    // (Box2D keeps boxes a skin of 0.08 units apart).
    auto* go = GameObject::Create("plank");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetFreezeRotation(true);
    go->AddComponent<BoxCollider>()->SetSize({0.5f, 1, 8});
    Wall({11, 0, 0}, {2, 1, 40});
    go->transform().SetLocalEulerAngles({0, 90, 0});
    rb->SetVelocity({20, 0, 0});
    Seconds(1.0f);
    EXPECT_NEAR(go->transform().position().x, 6.0f, 0.2f);
    EXPECT_NEAR(go->transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(PhysicsMotion, MovePositionSweepsAndRestoresTheVelocity) {
    Wall({11, 0, 0}, {2, 1, 40});
    auto* kinematic = Ball({0, 0, -10}, {0, 0, 3});
    kinematic->SetIsKinematic(true);
    kinematic->MovePosition({4, 0, -8});
    Frames(1);
    ExpectVec(kinematic->position(), {4, 0, -8}, 1e-4f);
    ExpectVec(kinematic->velocity(), {0, 0, 3}, 1e-5f);

    // A dynamic body moved through a wall stops at it.
    auto* dynamic = Ball({0, 0, 5}, {0, 0, 0});
    dynamic->gameObject().GetComponent<SphereCollider>()->SetRestitution(0.0f);
    dynamic->MovePosition({14, 0, 5});
    Frames(1);
    EXPECT_NEAR(dynamic->position().x, 9.0f, 0.1f);
    ExpectVec(dynamic->velocity(), {0, 0, 0}, 1e-5f);
}

TEST_F(PhysicsMotion, BodiesLiveAndSleepWithTheirComponents) {
    GameObject* wall = Wall({10, 0, 0}, {2, 1, 40});
    Rigidbody* ball = Ball({0, 0, 0}, {50, 0, 0});
    engine::PhysicsWorld& physics = engine::Physics::world();
    EXPECT_EQ(physics.bodyCount(), 2);

    // Switched off, the wall lets the ball through; switched on again, it stops it.
    wall->SetActive(false);
    Seconds(0.4f);
    EXPECT_GT(ball->position().x, 15.0f);
    wall->SetActive(true);
    ball->SetPosition({0, 0, 0});
    Seconds(0.4f);
    EXPECT_LT(ball->position().x, 9.0f);

    // A disabled collider is out of the world too.
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    ball->SetPosition({0, 0, 0});
    ball->SetVelocity({50, 0, 0});
    Seconds(0.4f);
    EXPECT_GT(ball->position().x, 15.0f);

    engine::Destroy(&ball->gameObject());
    engine::Destroy(wall);
    Frames(1);
    EXPECT_EQ(physics.bodyCount(), 0);
}

TEST_F(PhysicsMotion, ColliderRidesARigidbodyAddedAfterIt) {
    auto* go = GameObject::Create("late");
    go->AddComponent<SphereCollider>()->SetRadius(1.0f);
    engine::PhysicsWorld& physics = engine::Physics::world();
    EXPECT_EQ(physics.bodyCount(), 1);  // static so far
    auto* rb = go->AddComponent<Rigidbody>();
    EXPECT_EQ(physics.bodyCount(), 1);  // the same shape, now on the body
    rb->SetVelocity({0, 0, 10});
    Seconds(1.0f);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({-5, 0, 10}, {1, 0, 0}, 10.0f, engine::Physics::kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);

    // Without its body the collider stays behind as a static one.
    engine::Destroy(rb);
    Frames(1);
    EXPECT_EQ(physics.bodyCount(), 1);
    EXPECT_EQ(hit.collider->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsMotion, ColliderGrowsWithItsObjectsScale) {
    Rigidbody* ball = Ball({0, 0, 0}, {0, 0, 0});
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 20.0f, engine::Physics::kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    ball->transform().SetLocalScale({2.5f, 2.5f, 2.5f});
    ASSERT_TRUE(engine::Physics::Raycast({-10, 0, 0}, {1, 0, 0}, 20.0f, engine::Physics::kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

}  // namespace
