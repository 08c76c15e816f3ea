/*
 * Tests what objects are told when physics bodies meet: which side hears, how often and with what
 * values. The helpers build walls, balls and trigger zones that carry a ContactLog, and a test
 * lets time run and then reads the logs. A ContactLog can also run a function from inside its
 * callback, which the later tests use to destroy, disable or deactivate objects during delivery.
 * Several tests loop over cases in one world, so they destroy their objects and run a frame before
 * the next case, because destruction takes effect at the end of a frame.
 */
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tests/support/test_app.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Rigidbody;
using engine::SphereCollider;
using velkor::testing::AppTest;

// Layers must lie in 0-31; the tests turn off pairs of these with IgnoreLayerCollision.
constexpr int kBallLayer = 8;
constexpr int kPilotLayer = 10;
constexpr int kWallLayer = 11;

// Records what its object is told, and may act on it.
struct ContactLog : engine::Component {
    std::vector<std::string> triggers;
    std::vector<Collision> collisions;
    std::function<void(Collider&)> onTrigger;
    void OnTriggerEnter(Collider& other) override {
        triggers.push_back(other.gameObject().name());
        if (onTrigger) onTrigger(other);
    }
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
};

// The position is the centre: size 2 along x at x = 11 puts the near face at x = 10.
GameObject* Wall(glm::vec3 position, glm::vec3 size, int layer = kWallLayer) {
    auto* go = GameObject::Create("wall");
    go->SetLayer(layer);
    go->transform().SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    go->AddComponent<ContactLog>();
    return go;
}

// Full restitution and no friction let a ball keep its speed in a bounce, so positions after a hit
// can be worked out from time and speed.
Rigidbody* Ball(glm::vec3 position, glm::vec3 velocity) {
    auto* go = GameObject::Create("ball");
    go->SetLayer(kBallLayer);
    go->SetTag("Ball");
    go->transform().SetPosition(position);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseContinuousCollision(true);
    rb->SetVelocity(velocity);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRestitution(1.0f);
    sphere->SetFriction(0.0f);
    sphere->SetRadius(1.0f);
    go->AddComponent<ContactLog>();
    return rb;
}

enum class Carrier {
    Static,
    Kinematic,
    Dynamic
};

// A trigger sphere of radius 2, on its own or on a resting body.
GameObject* TriggerZone(const std::string& name, glm::vec3 position, Carrier carrier = Carrier::Static) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    if (carrier != Carrier::Static)
        go->AddComponent<Rigidbody>()->SetIsKinematic(carrier == Carrier::Kinematic);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(2.0f);
    sphere->SetIsTrigger(true);
    go->AddComponent<ContactLog>();
    return go;
}

ContactLog& Log(GameObject* go) { return *go->GetComponent<ContactLog>(); }
ContactLog& Log(Rigidbody* rb) { return Log(&rb->gameObject()); }

using PhysicsContacts = AppTest;

TEST_F(PhysicsContacts, TriggerReportsToBothSidesOncePerEntry) {
    const struct {
        const char* name;
        Carrier carrier;
    } cases[] = {
        {"static", Carrier::Static}, {"kinematic", Carrier::Kinematic}, {"dynamic", Carrier::Dynamic}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* zone = TriggerZone("zone", {10, 0, 0}, c.carrier);
        Rigidbody* ball = Ball({0, 0, 0}, {20, 0, 0});
        // Contact begins when the centres are 3 apart (2 + 1), at x = 7, and ends at x = 13.
        Seconds(0.8f);  // in at 0.35 s, still inside at 0.65 s, out by 0.75 s
        EXPECT_EQ(Log(zone).triggers, std::vector<std::string>{"ball"});
        EXPECT_EQ(Log(ball).triggers, std::vector<std::string>{"zone"});
        EXPECT_TRUE(Log(ball).collisions.empty());

        // The speed of 20 is unchanged, since a trigger does not push; 0.6 s takes the ball to x =
        // 12, inside the zone again.
        ball->SetPosition({0, 0, 0});  // enters again
        Seconds(0.6f);
        EXPECT_EQ(Log(zone).triggers.size(), 2u);
        EXPECT_EQ(Log(ball).triggers.size(), 2u);
        engine::Destroy(zone);
        engine::Destroy(&ball->gameObject());
        Frames(1);
    }
}

// At 400 units/s the ball moves 8 units a step, more than the 5 it spends inside the trigger.
TEST_F(PhysicsContacts, FastBallCannotSkipATrigger) {
    // The overlap shrinks away from the centre: 5 units long at offset 0, 4 at 1.5 and about 2.4
    // at -2.2.
    for (float offset : {0.0f, 1.5f, -2.2f}) {
        // Shifts the start by parts of an 8-unit step. With phase 0 and offset 0 the ball stands
        // at x = 16 and then 24, while the overlap runs from 17.5 to 22.5, so no step ends inside;
        // with phase 0.5 one ends at 20, in the middle.
        for (float phase : {0.0f, 0.25f, 0.5f, 0.75f}) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << ", phase " << phase);
            GameObject* zone = TriggerZone("zone", {20, 0, offset});
            zone->GetComponent<SphereCollider>()->SetRadius(1.5f);
            Rigidbody* ball = Ball({-8.0f * phase, 0, 0}, {400, 0, 0});
            Frames(6);
            EXPECT_EQ(Log(zone).triggers.size(), 1u);
            EXPECT_EQ(Log(ball).triggers.size(), 1u);
            engine::Destroy(zone);
            engine::Destroy(&ball->gameObject());
            Frames(1);
        }
    }
}

// Remaking a shape in place (a growing ball, a body coming or going) is not an entry; leaving is.
TEST_F(PhysicsContacts, ReshapingInsideATriggerIsNotANewEntry) {
    GameObject* zone = TriggerZone("zone", {0, 0, 0});
    Rigidbody* ball = Ball({1, 0, 0}, {0, 0, 0});
    Frames(2);
    ASSERT_EQ(Log(zone).triggers.size(), 1u);
    ball->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    Frames(2);
    EXPECT_EQ(Log(zone).triggers.size(), 1u) << "grown";
    auto* carrier = zone->AddComponent<Rigidbody>();
    carrier->SetIsKinematic(true);
    Frames(2);
    EXPECT_EQ(Log(zone).triggers.size(), 1u) << "on a body";
    engine::Destroy(carrier);  // the zone's shape stays behind, static again
    Frames(2);
    EXPECT_EQ(Log(zone).triggers.size(), 1u);
    EXPECT_EQ(Log(ball).triggers.size(), 1u);

    // At 20 the ball is well clear of the zone; the frames let the exit be noticed, so the return
    // counts as new.
    ball->SetPosition({20, 0, 0});
    Frames(2);
    ball->SetPosition({1, 0, 0});
    Frames(2);
    EXPECT_EQ(Log(zone).triggers.size(), 2u);
}

TEST_F(PhysicsContacts, CollisionReportsPointNormalAndVelocityFromEachSide) {
    GameObject* wall = Wall({11, 0, 0}, {2, 1, 40});
    Rigidbody* ball = Ball({0, 0, 3}, {50, 0, 0});
    // The ball touches at x = 9, after 0.18 s, and then flies back, so 0.5 s holds just one hit.
    Seconds(0.5f);
    ASSERT_EQ(Log(ball).collisions.size(), 1u);
    ASSERT_EQ(Log(wall).collisions.size(), 1u);
    const Collision& toBall = Log(ball).collisions[0];
    const Collision& toWall = Log(wall).collisions[0];
    EXPECT_EQ(&toBall.gameObject(), wall);
    EXPECT_EQ(&toWall.gameObject(), &ball->gameObject());
    EXPECT_EQ(toWall.rigidbody(), ball);
    EXPECT_NEAR(toBall.point.x, 10.0f, 0.1f);
    EXPECT_NEAR(toBall.point.z, 3.0f, 1e-3f);
    EXPECT_EQ(toBall.normal, glm::vec3(-1, 0, 0));  // out of the wall, towards the ball
    EXPECT_EQ(toWall.normal, glm::vec3(1, 0, 0));
    // The other side's velocity minus one's own: 0 - 50 for the ball, 50 - 0 for the wall.
    EXPECT_NEAR(toBall.relativeVelocity.x, -50.0f, 1e-3f);  // taken before the bounce
    EXPECT_NEAR(toWall.relativeVelocity.x, 50.0f, 1e-3f);
    EXPECT_TRUE(Log(ball).triggers.empty());
}

TEST_F(PhysicsContacts, IgnoredLayersNeitherCollideNorTrigger) {
    engine::Physics::IgnoreLayerCollision(kBallLayer, kWallLayer);
    // Asked with the layers swapped, since the setting holds for the pair in either order.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(kWallLayer, kBallLayer));
    GameObject* wall = Wall({11, 0, 0}, {2, 1, 40});
    GameObject* zone = TriggerZone("zone", {20, 0, 0});
    zone->SetLayer(kWallLayer);
    Rigidbody* ball = Ball({0, 0, 0}, {50, 0, 0});
    Seconds(0.6f);
    EXPECT_GT(ball->position().x, 25.0f);
    EXPECT_TRUE(Log(wall).collisions.empty());
    EXPECT_TRUE(Log(zone).triggers.empty());
    EXPECT_TRUE(Log(ball).triggers.empty());

    // Allowed again, even for a pair already overlapping.
    ball->SetPosition({20, 0, 0});
    // At rest inside the zone, so the entry can only come from the change of the rule.
    ball->SetVelocity({0, 0, 0});
    Frames(1);
    engine::Physics::IgnoreLayerCollision(kBallLayer, kWallLayer, false);
    Frames(2);
    EXPECT_EQ(Log(zone).triggers.size(), 1u);
    ball->SetPosition({0, 0, 0});
    ball->SetVelocity({50, 0, 0});
    Seconds(0.5f);
    // The ball would be at 25 had the wall not stopped it.
    EXPECT_LT(ball->position().x, 9.0f);
    EXPECT_EQ(Log(wall).collisions.size(), 1u);
}

TEST_F(PhysicsContacts, LayerSetAfterTheColliderIsHonoured) {
    engine::Physics::IgnoreLayerCollision(kBallLayer, kWallLayer);
    Wall({11, 0, 0}, {2, 1, 40});
    Rigidbody* ball = Ball({0, 0, 0}, {50, 0, 0});
    ball->gameObject().SetLayer(0);  // collides with walls
    Seconds(0.5f);
    EXPECT_LT(ball->position().x, 9.0f);

    ball->gameObject().SetLayer(kBallLayer);
    ball->SetVelocity({50, 0, 0});
    Seconds(0.5f);
    // The bounce left the ball near x = -7, so 25 units more bring it to about 18, past the wall.
    EXPECT_GT(ball->position().x, 12.0f);

    // A pair already touching is looked at again: leaving the layer and coming back is a new entry.
    GameObject* zone = TriggerZone("zone", {30, 0, 0});
    zone->SetLayer(kWallLayer);
    ball->gameObject().SetLayer(0);
    ball->SetPosition({30, 0, 0});
    ball->SetVelocity({0, 0, 0});
    Frames(2);
    ball->gameObject().SetLayer(kBallLayer);
    Frames(2);
    ball->gameObject().SetLayer(0);
    Frames(2);
    EXPECT_EQ(Log(zone).triggers.size(), 2u);
}

TEST_F(PhysicsContacts, PilotsPassThroughEachOtherButStopAtWalls) {
    engine::Physics::IgnoreLayerCollision(kPilotLayer, kPilotLayer);
    Wall({-11, 0, 0}, {2, 1, 40});
    Wall({11, 0, 0}, {2, 1, 40});
    auto pilot = [](const char* name, float x, float vx) {
        auto* go = GameObject::Create(name);
        go->SetLayer(kPilotLayer);
        go->transform().SetPosition({x, 0, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetFreezeRotation(true);
        rb->SetVelocity({vx, 0, 0});
        go->AddComponent<SphereCollider>()->SetRadius(1.5f);
        go->AddComponent<ContactLog>();
        return rb;
    };
    Rigidbody* left = pilot("left", -5, 20);
    Rigidbody* right = pilot("right", 5, -20);
    Seconds(1.5f);
    // The pilots have swapped sides: each rests against the wall face at 10 with its radius of 1.5
    // between, so at 8.5.
    EXPECT_NEAR(left->position().x, 8.5f, 0.1f);
    EXPECT_NEAR(right->position().x, -8.5f, 0.1f);
    // One contact and it is the wall, so the pilots never touched; lying against the wall adds no
    // further report.
    ASSERT_EQ(Log(left).collisions.size(), 1u);
    EXPECT_EQ(Log(left).collisions[0].gameObject().layer(), kWallLayer);
}

TEST_F(PhysicsContacts, NothingIsDeliveredToDisabledComponents) {
    GameObject* zone = TriggerZone("zone", {5, 0, 0});
    auto* off = zone->AddComponent<ContactLog>();
    off->SetEnabled(false);
    Ball({0, 0, 0}, {20, 0, 0});
    Seconds(0.3f);
    // The enabled listener next to it still hears the entry, so delivery goes by component and not
    // by object.
    EXPECT_EQ(Log(zone).triggers.size(), 1u);
    EXPECT_TRUE(off->triggers.empty());
}

// The ball enters three overlapping zones in one step. Whichever zone hears of it first acts at
// once; the zones it takes out must then hear nothing, and nothing may crash.
TEST_F(PhysicsContacts, CallbacksMayTakeReceiversOrTheOtherSideOutOfPlay) {
    const struct {
        const char* name;
        bool onBall;  // else on the other zones
        std::function<void(GameObject*)> act;
    } cases[] = {
        {"destroy zones", false, [](GameObject* o) { engine::Destroy(o); }},
        {"destroy zones now", false, [](GameObject* o) { o->world().DestroyImmediate(o); }},
        {"deactivate zones", false, [](GameObject* o) { o->SetActive(false); }},
        {"disable their listeners", false, [](GameObject* o) { Log(o).SetEnabled(false); }},
        {"destroy the ball now", true, [](GameObject* o) { o->world().DestroyImmediate(o); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> heard;
        // Refs read null once an object is destroyed, which the callback and the cleanup rely on.
        std::vector<engine::Ref<GameObject>> zones;
        for (int i = 0; i < 3; ++i)
            zones.emplace_back(TriggerZone("zone" + std::to_string(i), {5.0f, 0, i * 0.5f}));
        for (auto& zone : zones) {
            GameObject* self = zone.get();
            // self is copied because it is local to this loop; the rest is captured by reference
            // and outlives the calls.
            Log(self).onTrigger = [&, self](Collider& other) {
                heard.push_back(self->name());
                if (c.onBall) return c.act(&other.gameObject());
                for (auto& z : zones)
                    if (z && z.get() != self) c.act(z.get());
            };
        }
        // Steps are 0.4 long. The zones are entered at about x = 2, 2.04 and 2.17, and the step
        // from 1.9 to 2.3 crosses all of them; starting at 0 would put a step's end right on the
        // first edge.
        engine::Ref<GameObject> ball = &Ball({-0.1f, 0, 0}, {20, 0, 0})->gameObject();  // all three at once
        Seconds(0.5f);
        // The order of the zones is left open, so only the count is checked.
        EXPECT_EQ(heard.size(), 1u);
        for (auto& z : zones)
            if (z) engine::Destroy(z.get());
        if (ball) engine::Destroy(ball.get());
        Frames(1);
        // Objects removed from inside a callback must not leave bodies behind.
        EXPECT_EQ(engine::Physics::world().bodyCount(), 0);
    }
}

// What happened in the step stands: a zone that destroys itself is still reported to the ball.
TEST_F(PhysicsContacts, ReceiverMayDestroyItselfInItsCallback) {
    GameObject* zone = TriggerZone("zone", {5, 0, 0});
    // Destroy waits for the end of the frame, so the function it is called from stays alive while
    // it runs.
    Log(zone).onTrigger = [zone](Collider&) { engine::Destroy(zone); };
    Rigidbody* ball = Ball({0, 0, 0}, {20, 0, 0});
    Seconds(0.5f);
    EXPECT_EQ(Log(ball).triggers, std::vector<std::string>{"zone"});
    EXPECT_EQ(GameObject::Find("zone"), nullptr);
}

}  // namespace

// Two swept bodies that pass clean through each other in one step report the meeting once, the
// one made first reporting (its object hears of it first), wherever the heap put them.
TEST_F(PhysicsContacts, SweptBodiesMeetingReportInCreationOrder) {
    for (bool laterAtLowerAddress : {false, true}) {
        SCOPED_TRACE(laterAtLowerAddress ? "the later body at the lower address" : "in address order");
        std::vector<std::string> heard;
        auto listen = [&](Rigidbody* rb) {
            // The name is copied here, so SetName must come before listen.
            Log(rb).onTrigger = [&heard, name = rb->gameObject().name()](Collider&) { heard.push_back(name); };
        };
        // Freed bodies' memory goes to the next ones made, so the later body can sit below the first.
        std::vector<Rigidbody*> spares;
        for (int i = 0; laterAtLowerAddress && i < 16; ++i) spares.push_back(Ball({0, 0, 50.0f + 5.0f * i}, {}));
        Rigidbody* first = Ball({0, 0, 0}, {400, 0, 0});
        first->gameObject().SetName("first");
        // Resting, it keeps its place at x = 0 during the frame that frees the spares.
        first->SetVelocity({});
        for (Rigidbody* spare : spares) engine::Destroy(&spare->gameObject());
        Frames(1);
        first->SetVelocity({400, 0, 0});
        // In one step first goes from 0 to 8 and later from 10 to 2: 10 apart before, 6 after, and
        // the radii add up to 2, so only the sweep can see them meet.
        Rigidbody* later = Ball({10, 0, 0}, {-400, 0, 0});
        later->gameObject().SetName("later");
        // One trigger is enough to let the two pass through each other and to make both hear
        // OnTriggerEnter.
        later->gameObject().GetComponent<SphereCollider>()->SetIsTrigger(true);
        if (laterAtLowerAddress && !(static_cast<void*>(later) < static_cast<void*>(first))) {
            // An allocator that holds freed memory back (AddressSanitizer's does) can't give this order.
            engine::Destroy(&first->gameObject());
            engine::Destroy(&later->gameObject());
            Frames(1);
            continue;
        }
        listen(first);
        listen(later);
        Frames(1);
        EXPECT_EQ(heard, (std::vector<std::string>{"first", "later"}));
        engine::Destroy(&first->gameObject());
        engine::Destroy(&later->gameObject());
        Frames(1);
    }
}

using PhysicsContactsDeathTest = PhysicsContacts;

// A layer outside 0-31 is a bug in the code that set it, in every build.
TEST_F(PhysicsContactsDeathTest, LayersOutsideTheMatrixAssert) {
    for (int layer : {-1, 32}) {
        SCOPED_TRACE(layer);
        // EXPECT_DEATH runs the call in a child process and looks for the message in its error
        // output, so the test itself goes on.
        EXPECT_DEATH(engine::Physics::IgnoreLayerCollision(layer, kWallLayer), "layers are 0-31");
        EXPECT_DEATH(engine::Physics::GetIgnoreLayerCollision(kWallLayer, layer), "layers are 0-31");
    }
}
