/*
 * Measures the physics of one arena at several depths: the fixed step alone, a whole frame, ray
 * casts against the walls, and the same bodies in plain Box2D. The engine benchmarks share
 * BuildArena, which fills the world of a live application, while the Box2D one repeats the layout
 * by hand. A change to sizes, speeds or layer rules therefore has to be made in both places, or
 * the two step times stop being comparable.
 */
#include "engine/loop/application.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::GameObject;
using engine::Rigidbody;

// A match-sized arena: 60 x 40 units inside four walls, six pilots, one fast ball.
constexpr int kBallLayer = 8;
constexpr int kPilotLayer = 10;
constexpr int kWallLayer = 11;
// Layers are bit positions: the ray cast and the Box2D filters use 1 << layer, and the latter are
// 16 bits wide, so a layer must stay below 16.
constexpr int kPilotTriggerLayer = 12;
constexpr int kPilots = 6;
// At 0.02 s a step this is 5 units of travel, more than a wall's thickness of 2, hence the
// continuous collision on the ball.
constexpr float kBallSpeed = 250.0f;
constexpr float kPilotSpeed = 12.0f;

// Steers a pilot along a slowly turning heading, as a computer player would.
struct Steer : engine::Component {
    Rigidbody* body = nullptr;
    float phase = 0.0f;
    void FixedUpdate() override {
        // Advances 0.02 radians a step, a full turn in about 314 steps. Sine and cosine form a
        // unit vector, so the speed stays at kPilotSpeed.
        phase += 0.02f;
        body->SetVelocity(glm::vec3(std::sin(phase), 0.0f, std::cos(phase)) * kPilotSpeed);
    }
};

void BuildArena() {
    using engine::Physics;
    Physics::IgnoreLayerCollision(kPilotLayer, kPilotLayer);
    Physics::IgnoreLayerCollision(kPilotLayer, kBallLayer);
    // Leaves the ball as the only arena layer that a pilot's volume can meet.
    for (int layer : {0, kPilotLayer, kWallLayer, kPilotTriggerLayer})
        Physics::IgnoreLayerCollision(kPilotTriggerLayer, layer);

    // The inner faces lie at x = 31 - 1 = 30 and z = 21 - 1 = 20, giving the 60 x 40 field; the
    // lengths 44 and 64 overlap at the corners to close them.
    const struct {
        glm::vec3 position, size;
    } walls[] = {{{31, 0, 0}, {2, 1, 44}},
                 {{-31, 0, 0}, {2, 1, 44}},
                 {{0, 0, 21}, {64, 1, 2}},
                 {{0, 0, -21}, {64, 1, 2}}};
    for (const auto& w : walls) {
        auto* go = GameObject::Create("wall");
        go->SetLayer(kWallLayer);
        go->transform().SetPosition(w.position);
        go->AddComponent<engine::BoxCollider>()->SetSize(w.size);
    }
    for (int i = 0; i < kPilots; ++i) {
        auto* go = GameObject::Create("pilot");
        go->SetLayer(kPilotLayer);
        go->transform().SetPosition({-20.0f + 8.0f * i, 0, (i % 2 ? 8.0f : -8.0f)});
        auto* rb = go->AddComponent<Rigidbody>();
        // Odd pilots are kinematic and even ones dynamic, so both kinds of body are in the
        // measured step.
        rb->SetIsKinematic(i % 2 == 1);
        rb->SetFreezeRotation(true);
        go->AddComponent<engine::SphereCollider>()->SetRadius(1.5f);
        // The volume is a child object because the layer is set per object and it needs a
        // different one from the pilot's.
        auto* volume = GameObject::Create("ball volume", go);
        volume->SetLayer(kPilotTriggerLayer);
        auto* trigger = volume->AddComponent<engine::SphereCollider>();
        trigger->SetRadius(1.5f);
        trigger->SetIsTrigger(true);
        auto* steer = go->AddComponent<Steer>();
        // FixedUpdate uses the body unchecked, so it is set before the first step.
        steer->body = rb;
        steer->phase = static_cast<float>(i);
    }
    auto* ball = GameObject::Create("ball");
    ball->SetLayer(kBallLayer);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetUseContinuousCollision(true);
    rb->SetVelocity(glm::normalize(glm::vec3(0.8f, 0, 0.6f)) * kBallSpeed);
    auto* sphere = ball->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(1.0f);
    // Full restitution and no friction keep the ball bouncing without losing speed during a long
    // run.
    sphere->SetRestitution(1.0f);
    sphere->SetFriction(0.0f);
}

// One fixed step as the loop runs it: the pilots' FixedUpdate, then the physics step.
void BM_PhysicsStep(benchmark::State& state) {
    engine::Application app;
    BuildArena();
    // One untimed frame lets first-frame work finish before measuring.
    app.Tick(0.02f);
    engine::PhysicsWorld& physics = engine::Physics::world();
    for (auto _ : state) {
        app.world().FixedUpdateAll();
        physics.Step(0.02f);
    }
}
BENCHMARK(BM_PhysicsStep);

// A whole frame of 0.02 s: that step plus the rest of an otherwise idle frame.
void BM_PhysicsFrame(benchmark::State& state) {
    engine::Application app;
    BuildArena();
    for (auto _ : state) app.Tick(0.02f);
}
BENCHMARK(BM_PhysicsFrame);

void BM_PhysicsRaycastWalls(benchmark::State& state) {
    engine::Application app;
    BuildArena();
    app.Tick(0.02f);
    engine::RaycastHit hit;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.1f;
        // The mask admits walls only, and the angle turns by 0.1 radians a cast, so the hits sweep
        // around all four walls.
        benchmark::DoNotOptimize(engine::Physics::Raycast({0, 0, 0}, {std::sin(angle), 0, std::cos(angle)},
                                                          engine::Physics::kInfinity, 1 << kWallLayer, &hit));
    }
}
BENCHMARK(BM_PhysicsRaycastWalls);

// The same bodies straight in Box2D (category bits for the layers, no transforms, no events to
// deliver): what the bridge costs on top.
void BM_Box2DStepBare(benchmark::State& state) {
    // Scales world units to Box2D lengths: the ball's 5 units a step become 0.625, well under
    // Box2D's default limit of 2 per step.
    constexpr float k = 0.125f;
    b2World world(b2Vec2(0, 0));
    struct Counter : b2ContactListener {
        int begins = 0;
        void BeginContact(b2Contact*) override { ++begins; }
    } counter;
    world.SetContactListener(&counter);
    // Sleeping bodies would be skipped by the solver and make the step look cheaper.
    world.SetAllowSleeping(false);
    const uint16 ball = 1u << kBallLayer, pilot = 1u << kPilotLayer, wall = 1u << kWallLayer,
                 volume = 1u << kPilotTriggerLayer;

    const struct {
        float x, z, w, h;
    } walls[] = {{31, 0, 2, 44}, {-31, 0, 2, 44}, {0, 21, 64, 2}, {0, -21, 64, 2}};
    for (const auto& w : walls) {
        b2BodyDef def;
        def.position.Set(w.x * k, w.z * k);
        b2PolygonShape box;
        // SetAsBox takes half extents: a length of 44 becomes 0.5 * 44 * 0.125 = 2.75.
        box.SetAsBox(0.5f * w.w * k, 0.5f * w.h * k);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.filter.categoryBits = wall;
        // Box2D lets two fixtures meet only if each one's mask holds the other's category, so
        // these masks must agree in pairs: wall with ball and pilot, volume with ball.
        fd.filter.maskBits = ball | pilot;
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    std::vector<b2Body*> pilots;
    for (int i = 0; i < kPilots; ++i) {
        b2BodyDef def;
        def.type = i % 2 ? b2_kinematicBody : b2_dynamicBody;
        def.fixedRotation = true;
        def.position.Set((-20.0f + 8.0f * i) * k, (i % 2 ? 8.0f : -8.0f) * k);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 1.5f * k;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1.0f;
        fd.filter.categoryBits = pilot;
        fd.filter.maskBits = wall;
        body->CreateFixture(&fd);
        // The definition is reused, so the sensor gets the same circle on the same body.
        fd.isSensor = true;
        fd.filter.categoryBits = volume;
        fd.filter.maskBits = ball;
        body->CreateFixture(&fd);
        pilots.push_back(body);
    }
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.bullet = true;
    def.linearVelocity = b2Vec2(0.8f * kBallSpeed * k, 0.6f * kBallSpeed * k);
    b2CircleShape circle;
    circle.m_radius = 1.0f * k;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1.0f;
    fd.friction = 0.0f;
    fd.restitution = 1.0f;
    // Without this, Box2D treats slow impacts as inelastic, and a shallow bounce would lose its
    // speed across the wall.
    fd.restitutionThreshold = 0.0f;
    fd.filter.categoryBits = ball;
    fd.filter.maskBits = wall | volume;
    world.CreateBody(&def)->CreateFixture(&fd);

    float phase = 0.0f;
    for (auto _ : state) {
        phase += 0.02f;
        for (std::size_t i = 0; i < pilots.size(); ++i) {
            const float p = phase + static_cast<float>(i);
            pilots[i]->SetLinearVelocity(
                b2Vec2(std::sin(p) * kPilotSpeed * k, std::cos(p) * kPilotSpeed * k));
        }
        world.Step(0.02f, 8, 3);
    }
    benchmark::DoNotOptimize(counter.begins);
}
BENCHMARK(BM_Box2DStepBare);

}  // namespace
