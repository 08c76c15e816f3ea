/*
 * Keeps one Box2D fixture matched to a scene collider. Enabling registers the collider with the
 * physics world and builds the fixture, on the nearest Rigidbody's body or on a static body the
 * collider owns; disabling undoes both. Changes of centre or scale destroy and remake the fixture,
 * while friction and restitution are altered in place. The physics world calls Sync before each
 * step and ray cast to pick up what changed on the object.
 */
#include "engine/physics/collider.h"

#include "engine/base/current_app.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/units.h"
#include "engine/scene/game_object.h"

#include <box2d/box2d.h>

namespace engine {
using namespace physics_units;

Collider::~Collider() { Release(); }

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() {
    // Looked up once and kept, so later calls do not depend on which application is current.
    if (!physics_) physics_ = &CurrentPhysics();
    physics_->Add(this);
    Build();
}

void Collider::OnDisable() {
    Release();
    physics_->Remove(this);
}

void Collider::OnDestroy() { Release(); }

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // A solid turned trigger (or back) starts its contacts afresh.
    if (!physics_ || !isActiveAndEnabled() || isDestroying()) return;
    Release();
    Build();
}

void Collider::SetCenter(glm::vec3 center) {
    center_ = center;
    Rebuild();
}

namespace {

Collider* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

// Contacts copy the mixed material when they begin; refresh the ones already touching.
void RefreshContacts(b2Fixture* fixture) {
    for (b2ContactEdge* e = fixture->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        // The list belongs to the body, which may carry other colliders' fixtures too; their
        // contacts are left alone.
        if (c->GetFixtureA() != fixture && c->GetFixtureB() != fixture) continue;
        c->ResetFriction();
        c->ResetRestitution();
    }
}

}  // namespace

void Collider::SetRestitution(float restitution) {
    restitution_ = restitution;
    if (!fixture_) return;
    fixture_->SetRestitution(restitution);
    RefreshContacts(fixture_);
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    if (!fixture_) return;
    fixture_->SetFriction(friction);
    RefreshContacts(fixture_);
}

void Collider::Rebuild() {
    if (!physics_ || !isActiveAndEnabled() || isDestroying()) return;
    // Must come before Release: destroying the fixture destroys its contacts, and with them the
    // record of what was touching.
    KeepTouching();
    Release();
    Build();
}

void Collider::KeepTouching() {
    if (!fixture_) return;
    for (b2ContactEdge* e = fixture_->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (!c->IsTouching()) continue;
        if (c->GetFixtureA() == fixture_) physics_->KeepTouching(this, ColliderOf(c->GetFixtureB()));
        if (c->GetFixtureB() == fixture_) physics_->KeepTouching(this, ColliderOf(c->GetFixtureA()));
    }
}

void Collider::Build() {
    Rigidbody* rb = attachedRigidbody();
    if (rb) rb->CreateBody();  // it may not have woken yet when this collider comes first
    carrier_ = rb;

    const Transform& owner = rb ? rb->transform() : transform();
    const glm::vec3 ownerPos = owner.position();
    const float ownerYaw = owner.eulerAngles().y;
    b2Body* body = rb ? rb->body_ : nullptr;
    if (!body) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToBox2D(ownerPos);
        def.angle = AngleFromYaw(ownerYaw);
        staticBody_ = physics_->box2d().CreateBody(&def);
        staticXZ_ = {ownerPos.x, ownerPos.z};
        staticRotation_ = owner.rotation();
        body = staticBody_;
    }

    // The shape in the body's frame: the collider's world centre and yaw, seen from the owner.
    const b2Vec2 local =
        b2MulT(b2Rot(AngleFromYaw(ownerYaw)), ToBox2D(transform().TransformPoint(center_) - ownerPos));
    Placement placement;
    placement.offset = {local.x, local.y};
    // Relative to the owner: with Box2D angles of 1.5 for the collider and 0.5 for its body, the
    // fixture is turned by 1.0. A static collider is its own owner, so it gets 0.
    placement.angle = AngleFromYaw(transform().eulerAngles().y) - AngleFromYaw(ownerYaw);
    placement.scale = builtScale_ = transform().lossyScale();

    b2FixtureDef def;
    def.friction = friction_;
    def.restitution = restitution_;
    def.restitutionThreshold = 0.0f;  // Box2D's default drops slow bounces
    def.density = 1.0f;
    def.isSensor = isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Null when the shape has no extent, hence the fixture_ checks elsewhere; a static body may
    // then exist without a fixture.
    fixture_ = CreateFixture(*body, def, placement);
    filteredLayer_ = gameObject().layer();
}

// Runs on disable, on destroy and from the destructor, so each pointer is nulled to make repeat
// calls do nothing. The fixture goes first, because destroying its body would free it and leave
// fixture_ dangling.
void Collider::Release() {
    if (fixture_) {
        fixture_->GetBody()->DestroyFixture(fixture_);
        fixture_ = nullptr;
    }
    if (staticBody_) {
        physics_->box2d().DestroyBody(staticBody_);
        staticBody_ = nullptr;
    }
    carrier_ = nullptr;
}

void Collider::Sync() {
    if (transform().lossyScale() != builtScale_) {
        Rebuild();
        return;
    }
    if (gameObject().layer() != filteredLayer_) {
        filteredLayer_ = gameObject().layer();
        if (fixture_) fixture_->Refilter();
    }
    // A carried collider moves with its Rigidbody's body; only a static one has a pose to copy.
    if (!staticBody_) return;
    const glm::vec3 p = transform().position();
    const glm::quat q = transform().rotation();
    // Height is not compared, since the plane is x and z: raising a wall from y 0 to 5 moves
    // nothing here. staticXZ_.y holds z.
    if (p.x == staticXZ_.x && p.z == staticXZ_.y && q == staticRotation_) return;
    staticBody_->SetTransform(ToBox2D(p), AngleFromYaw(transform().eulerAngles().y));
    staticXZ_ = {p.x, p.z};
    staticRotation_ = q;
}

}  // namespace engine
