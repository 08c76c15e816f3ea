/*
 * Ties a scene object's transform to a Box2D body. Code that moves the transform is picked up by
 * PushPose, which compares it with the pose last exchanged; EndStep carries the body's own motion
 * back the other way, and both record the new pose so that neither mistakes the other's write for
 * a change. BeginStep and EndStep bracket the Box2D step and need a live body. Creating or
 * destroying the body also moves the colliders that ride on it from one carrier to another.
 */
#include "engine/physics/rigidbody.h"

#include "engine/base/current_app.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/units.h"
#include "engine/scene/game_object.h"

#include <box2d/box2d.h>

#include <atomic>
#include <vector>

namespace engine {
using namespace physics_units;

namespace {
std::atomic<std::uint64_t> g_nextCreationOrder{0};
}

Rigidbody::Rigidbody() : creationOrder_(g_nextCreationOrder++) {}

Rigidbody::~Rigidbody() { DestroyBody(); }

void Rigidbody::Awake() { CreateBody(); }

void Rigidbody::OnEnable() {
    // Does nothing when Awake has already made the body.
    CreateBody();
    body_->SetEnabled(true);
    PushPose();  // it may have been moved while it was switched off
}

void Rigidbody::OnDisable() {
    // On the way out the body stays as it is for OnDestroy, which hands its colliders on.
    if (body_ && !isDestroying()) body_->SetEnabled(false);
}

void Rigidbody::OnDestroy() { DestroyBody(); }

void Rigidbody::CreateBody() {
    if (body_) return;
    if (!physics_) physics_ = &CurrentPhysics();
    const glm::vec3 p = transform().position();
    const float yaw = transform().eulerAngles().y;

    b2BodyDef def;
    def.type = isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
    def.position = ToBox2D(p);
    def.angle = AngleFromYaw(yaw);
    def.linearVelocity = ToBox2D(velocity_);
    def.linearDamping = drag_;
    def.bullet = useContinuousCollision_;
    def.fixedRotation = freezeRotation_;
    // A sleeping body misses triggers it is teleported into; the arena holds only a few bodies.
    def.allowSleep = false;
    def.enabled = isActiveAndEnabled() && !isDestroying();
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = physics_->box2d().CreateBody(&def);
    // The pose recorded here is the starting point for PushPose and EndStep; without it the first
    // step would see a false move.
    syncedXZ_ = {p.x, p.z};
    syncedRotation_ = transform().rotation();
    bodyXY_ = {def.position.x, def.position.y};
    bodyAngle_ = def.angle;
    physics_->Add(this);

    // Colliders made before this body were static (or rode a body above): move them onto it.
    std::vector<Collider*> moving;
    for (Collider* c : physics_->colliders())
        if (c->carrier_ != this && c->attachedRigidbody() == this) moving.push_back(c);
    // Gathered first and rebuilt afterwards, so a rebuild can change the world's collider list
    // without disturbing the loop over it.
    for (Collider* c : moving) c->Rebuild();
}

void Rigidbody::DestroyBody() {
    if (!body_) return;
    std::vector<Collider*> riders;
    for (Collider* c : physics_->colliders())
        if (c->carrier_ == this) riders.push_back(c);
    // The order matters: the touching pairs are noted while the contacts still exist, the
    // colliders let go next, and the body goes last because Box2D destroys a body's remaining
    // fixtures with it.
    for (Collider* c : riders) {
        if (!c->isDestroying()) c->KeepTouching();
        c->Release();
    }
    physics_->box2d().DestroyBody(body_);
    body_ = nullptr;
    physics_->Remove(this);
    // Colliders that stay become static, or ride a body further up.
    for (Collider* c : riders)
        if (!c->isDestroying()) c->Build();
}

glm::vec3 Rigidbody::velocity() const { return body_ ? FromBox2D(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    // The arena is flat, so a vertical part is dropped: (3, 5, 4) is stored as (3, 0, 4).
    velocity_ = {velocity.x, 0.0f, velocity.z};
    if (body_) body_->SetLinearVelocity(ToBox2D(velocity_));
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (!body_) return;
    // Box2D drops the body's contacts on a change of type; the overlaps that remain are not news.
    for (Collider* c : physics_->colliders())
        if (c->carrier_ == this) c->KeepTouching();
    body_->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
}

void Rigidbody::SetUseContinuousCollision(bool continuous) {
    useContinuousCollision_ = continuous;
    if (body_) body_->SetBullet(continuous);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) body_->SetFixedRotation(freeze);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

glm::vec3 Rigidbody::position() const {
    const glm::vec3 p = transform().position();
    return body_ ? FromBox2D(body_->GetPosition(), p.y) : p;
}

void Rigidbody::SetPosition(glm::vec3 position) {
    transform().SetPosition(position);
    if (body_) PushPose();
}

void Rigidbody::MovePosition(glm::vec3 position) {
    // Without an enabled body no step would carry it there, so the move becomes a teleport.
    if (body_ && body_->IsEnabled())
        moveTarget_ = position;
    else
        SetPosition(position);
}

void Rigidbody::PushPose() {
    const Transform& t = transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    const bool turned = q != syncedRotation_;
    // syncedXZ_ keeps world z in its y. A change of height alone is not pushed, since Box2D knows
    // nothing of it.
    if (!turned && p.x == syncedXZ_.x && p.z == syncedXZ_.y) return;
    const b2Vec2 bp = ToBox2D(p);
    // An unchanged rotation keeps Box2D's own (unwrapped) angle.
    const float angle = turned ? AngleFromYaw(t.eulerAngles().y) : body_->GetAngle();
    body_->SetTransform(bp, angle);
    syncedXZ_ = {p.x, p.z};
    syncedRotation_ = q;
    bodyXY_ = {bp.x, bp.y};
    bodyAngle_ = angle;
}

void Rigidbody::BeginStep(float dt) {
    stepStartXY_ = {body_->GetPosition().x, body_->GetPosition().y};
    stepStartAngle_ = body_->GetAngle();
    if (!moveTarget_) return;
    if (body_->IsEnabled()) {
        velocityBeforeMove_ = velocity();
        // The speed that covers the gap in one step: a target 1 unit away is 0.125 m, which at a
        // dt of 0.02 gives 6.25 m/s. EndStep puts the old velocity back.
        const b2Vec2 delta = ToBox2D(*moveTarget_) - body_->GetPosition();
        body_->SetLinearVelocity((1.0f / dt) * delta);
    }
    // Dropped even when the body is switched off, so an old target cannot take effect later.
    moveTarget_.reset();
}

void Rigidbody::EndStep() {
    if (velocityBeforeMove_) {
        body_->SetLinearVelocity(ToBox2D(*velocityBeforeMove_));
        velocityBeforeMove_.reset();
    }
    if (!body_->IsEnabled()) return;
    const b2Vec2 bp = body_->GetPosition();
    const float angle = body_->GetAngle();
    const bool moved = bp.x != bodyXY_.x || bp.y != bodyXY_.y;
    const bool turned = angle != bodyAngle_;
    if (!moved && !turned) return;  // leaves code-set positions bit-exact

    Transform& t = transform();
    if (moved) t.SetPosition(FromBox2D(bp, t.position().y));
    if (turned) {
        const glm::vec3 e = t.eulerAngles();
        t.SetEulerAngles({e.x, YawFromAngle(angle), e.z});
    }
    // Read back rather than copied from the body, because the trip through Euler angles can change
    // the quaternion slightly; recording the transform's own values keeps the next PushPose from
    // taking this write for a teleport.
    const glm::vec3 p = t.position();
    syncedXZ_ = {p.x, p.z};
    syncedRotation_ = t.rotation();
    bodyXY_ = {bp.x, bp.y};
    bodyAngle_ = angle;
}

}  // namespace engine
