#include "engine/physics/physics_world.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/units.h"
#include "engine/scene/game_object.h"
#include "engine/util/assert.h"

#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <algorithm>

namespace engine {
using namespace physics_units;

namespace {

// Rays longer than this (world units) are cut to it; Box2D needs a finite end point.
constexpr float kMaxRayDistance = 100000.0f;

Collider* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::kLayerCount; }

}  // namespace

// Box2D calls back in the middle of its step, when no body may change: contacts that begin are only
// recorded here and handed to the game after the step.
struct PhysicsWorld::Callbacks : b2ContactListener, b2ContactFilter {
    struct Event {
        Ref<Collider> a, b;
        bool trigger = false;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};  // from a towards b
        glm::vec3 velocityA{0.0f}, velocityB{0.0f};
    };

    explicit Callbacks(PhysicsWorld& w) : world(w) {}

    // Box2D's own filter bits are 16 wide; the layer matrix has 32 layers.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return world.LayersCollide(ColliderOf(a)->gameObject().layer(), ColliderOf(b)->gameObject().layer());
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Event e;
        e.a = ColliderOf(fa);
        e.b = ColliderOf(fb);
        if (world.WasTouching(e.a.get(), e.b.get())) return;
        e.trigger = fa->IsSensor() || fb->IsSensor();
        if (!e.trigger) {
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            e.point = FromBox2D(manifold.points[0]);  // each side gets its own height
            e.normal = glm::vec3(manifold.normal.x, 0.0f, manifold.normal.y);
            e.velocityA = FromBox2D(fa->GetBody()->GetLinearVelocity());
            e.velocityB = FromBox2D(fb->GetBody()->GetLinearVelocity());
        }
        events.push_back(std::move(e));
    }

    PhysicsWorld& world;
    std::vector<Event> events;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))), callbacks_(std::make_unique<Callbacks>(*this)) {
    collides_.fill(~std::uint32_t{0});
    world_->SetContactListener(callbacks_.get());
    world_->SetContactFilter(callbacks_.get());
    world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() = default;

int PhysicsWorld::bodyCount() const { return world_->GetBodyCount(); }

void PhysicsWorld::KeepTouching(Collider* self, Collider* other) { keptTouching_.emplace_back(self, other); }

bool PhysicsWorld::WasTouching(const Collider* a, const Collider* b) const {
    for (const auto& [self, other] : keptTouching_)
        if ((self == a && other == b) || (self == b && other == a)) return true;
    return false;
}

void PhysicsWorld::Add(Rigidbody* body) { bodies_.push_back(body); }
void PhysicsWorld::Remove(Rigidbody* body) { std::erase(bodies_, body); }
void PhysicsWorld::Add(Collider* collider) { colliders_.push_back(collider); }
void PhysicsWorld::Remove(Collider* collider) { std::erase(colliders_, collider); }

bool PhysicsWorld::LayersCollide(int a, int b) const {
    VELKOR_ASSERT(ValidLayer(a) && ValidLayer(b), "layers are 0-31");
    return (collides_[a] >> b) & 1u;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    VELKOR_ASSERT(ValidLayer(a) && ValidLayer(b), "layers are 0-31");
    if (ignore) {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    } else {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    }
    // Box2D filters a pair when it first overlaps; make it look again at pairs already touching.
    for (Collider* c : colliders_) {
        const int layer = c->gameObject().layer();
        if (c->fixture_ && (layer == a || layer == b)) c->fixture_->Refilter();
    }
}

void PhysicsWorld::SyncTransforms() {
    // Index loops: a rebuild may create a body.
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->Sync();
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]->body_->IsEnabled()) bodies_[i]->PushPose();
}

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    for (Rigidbody* rb : bodies_) rb->BeginStep(dt);
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    keptTouching_.clear();  // remade fixtures have found their pairs again
    for (Rigidbody* rb : bodies_) rb->EndStep();
    for (Rigidbody* rb : bodies_)
        if (rb->useContinuousCollision_ && rb->body_->IsEnabled()) SweepTriggers(*rb);
    Deliver();
}

namespace {

struct FixtureList : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

}  // namespace

// A step moves a fast body several of its own widths, and Box2D tests sensors only where bodies end
// up. A trigger that the body overlaps neither before nor after the step, but that its path crosses,
// was entered and left within the step: report the entry.
void PhysicsWorld::SweepTriggers(Rigidbody& rb) {
    // A body's motion over the step; a static body's is none.
    auto sweepOf = [](b2Body& b) {
        b2Sweep sweep;
        sweep.localCenter.SetZero();
        sweep.c0 = sweep.c = b.GetPosition();
        sweep.a0 = sweep.a = b.GetAngle();
        sweep.alpha0 = 0.0f;
        if (const auto* moved = reinterpret_cast<const Rigidbody*>(b.GetUserData().pointer)) {
            sweep.c0.Set(moved->stepStartXY_.x, moved->stepStartXY_.y);
            sweep.a0 = moved->stepStartAngle_;
        }
        return sweep;
    };
    b2Body& body = *rb.body_;
    const b2Sweep sweep = sweepOf(body);
    if (sweep.c0 == sweep.c && sweep.a0 == sweep.a) return;
    b2Transform start, end;
    sweep.GetTransform(&start, 0.0f);
    sweep.GetTransform(&end, 1.0f);

    for (b2Fixture* mine = body.GetFixtureList(); mine; mine = mine->GetNext()) {
        b2AABB box, endBox;
        mine->GetShape()->ComputeAABB(&box, start, 0);
        mine->GetShape()->ComputeAABB(&endBox, end, 0);
        box.Combine(endBox);
        FixtureList near;
        world_->QueryAABB(&near, box);
        for (b2Fixture* other : near.found) {
            b2Body& otherBody = *other->GetBody();
            if (&otherBody == &body || !(mine->IsSensor() || other->IsSensor())) continue;
            // Box2D's rule: a pair touches only if one side is dynamic.
            if (body.GetType() != b2_dynamicBody && otherBody.GetType() != b2_dynamicBody) continue;
            if (!callbacks_->ShouldCollide(mine, other)) continue;
            // Two swept bodies meeting: only the one made first reports.
            const auto* otherRb = reinterpret_cast<const Rigidbody*>(otherBody.GetUserData().pointer);
            if (otherRb && otherRb->useContinuousCollision_ && otherRb->creationOrder_ < rb.creationOrder_) continue;

            const b2Sweep otherSweep = sweepOf(otherBody);
            b2Transform otherStart, otherEnd;
            otherSweep.GetTransform(&otherStart, 0.0f);
            otherSweep.GetTransform(&otherEnd, 1.0f);
            const b2Shape* a = mine->GetShape();
            const b2Shape* b = other->GetShape();
            if (b2TestOverlap(a, 0, b, 0, start, otherStart) || b2TestOverlap(a, 0, b, 0, end, otherEnd))
                continue;

            b2TOIInput input;
            input.proxyA.Set(a, 0);
            input.proxyB.Set(b, 0);
            input.sweepA = sweep;
            input.sweepB = otherSweep;
            input.tMax = 1.0f;
            b2TOIOutput output;
            b2TimeOfImpact(&output, &input);
            if (output.state != b2TOIOutput::e_touching) continue;
            Callbacks::Event e;
            e.a = ColliderOf(mine);
            e.b = ColliderOf(other);
            e.trigger = true;
            callbacks_->events.push_back(std::move(e));
        }
    }
}

namespace {

// Calls `call(component, other)` on the live components of the objects `self` belongs to: its own
// object, and its body's object when that is another one. What happened in the step stands, so an
// other side that was switched off or marked for destruction since is still reported; one that is
// gone no longer is.
template <typename F>
void Send(const Ref<Collider>& self, const Ref<Collider>& other, F&& call) {
    Collider* s = self.get();
    if (!s || !other) return;
    std::vector<Ref<Component>> receivers;
    auto collect = [&](const GameObject& o) {
        for (const auto& c : o.components()) receivers.emplace_back(c.get());
    };
    collect(s->gameObject());
    if (Rigidbody* rb = s->attachedRigidbody(); rb && &rb->gameObject() != &s->gameObject())
        collect(rb->gameObject());
    for (const Ref<Component>& r : receivers) {
        // An earlier callback may have destroyed either side, or switched this receiver off.
        if (!other) return;
        Component* c = r.get();
        if (c && !c->isDestroying() && c->isActiveAndEnabled()) call(*c, *other.get());
    }
}

}  // namespace

void PhysicsWorld::Deliver() {
    if (callbacks_->events.empty()) return;
    const std::vector<Callbacks::Event> events = std::move(callbacks_->events);
    callbacks_->events.clear();
    for (const Callbacks::Event& e : events) {
        if (e.trigger) {
            Send(e.a, e.b, [](Component& c, Collider& other) { c.OnTriggerEnter(other); });
            Send(e.b, e.a, [](Component& c, Collider& other) { c.OnTriggerEnter(other); });
            continue;
        }
        if (!e.a || !e.b) continue;
        auto at = [&](const Ref<Collider>& self) {
            return glm::vec3(e.point.x, self->transform().position().y, e.point.z);
        };
        Collision toA{e.b.get(), at(e.a), -e.normal, e.velocityB - e.velocityA};
        Collision toB{e.a.get(), at(e.b), e.normal, e.velocityA - e.velocityB};
        Send(e.a, e.b, [&](Component& c, Collider&) { c.OnCollisionEnter(toA); });
        Send(e.b, e.a, [&](Component& c, Collider&) { c.OnCollisionEnter(toB); });
    }
}

namespace {

// Box2D reports every fixture on the ray in no particular order; clipping to each accepted hit
// leaves the nearest. Returning -1 skips a fixture: Box2D's ray casts do not filter.
struct NearestHit : b2RayCastCallback {
    std::uint32_t mask = 0;
    bool hitTriggers = false;
    b2Fixture* fixture = nullptr;
    b2Vec2 point{0.0f, 0.0f};
    b2Vec2 normal{0.0f, 0.0f};
    float fraction = 1.0f;

    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
        if (f->IsSensor() && !hitTriggers) return -1.0f;
        if (!((mask >> ColliderOf(f)->gameObject().layer()) & 1u)) return -1.0f;
        fixture = f;
        point = p;
        normal = n;
        fraction = fr;
        return fr;
    }
};

}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                           RaycastHit* hit, bool hitTriggers) {
    const glm::vec2 flat(direction.x, direction.z);
    const float length = glm::length(flat);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    const glm::vec2 dir = flat / length;
    const float distance = std::min(maxDistance, kMaxRayDistance);
    SyncTransforms();

    NearestHit nearest;
    nearest.mask = static_cast<std::uint32_t>(layerMask);
    nearest.hitTriggers = hitTriggers;
    world_->RayCast(&nearest, ToBox2D(origin), ToBox2D(origin + glm::vec3(dir.x, 0.0f, dir.y) * distance));
    if (!nearest.fixture) return false;
    if (hit) {
        hit->collider = ColliderOf(nearest.fixture);
        hit->point = FromBox2D(nearest.point, origin.y);
        hit->normal = glm::normalize(glm::vec3(nearest.normal.x, 0.0f, nearest.normal.y));
        hit->distance = nearest.fraction * distance;
    }
    return true;
}

}  // namespace engine

// Box2D 2.4 times every step and every island with gettimeofday to fill a b2Profile that nothing
// here reads; those clock reads were a fifth of a simulated match's CPU time. Defining its timer in
// the program takes precedence over the shared library's own (the library calls it through its
// symbol table), so the profile reads zero and the step does no clock reads.
#ifndef __EMSCRIPTEN__  // the browser links Box2D statically, its timer with it
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif
