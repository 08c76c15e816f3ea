#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>

class b2Body;

namespace engine {

class PhysicsWorld;

// A body in the arena plane that carries the colliders of its object and the objects below. Code
// sets its velocity; the step moves it, and its transform follows. Moving the transform from code
// teleports the body at the next step. Switched off (or on an inactive object) it takes the
// colliders it carries out of the world.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // World units per second on the arena plane; y is always 0. Box2D moves a body at most 16 units
    // a step, so speeds above 800 units/s (at 0.02 s steps) are cut. Default 0.
    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 velocity);

    // A kinematic body moves only by its velocity: contacts do not push it, and it meets only dynamic
    // bodies (two kinematic bodies, or one and a static collider, never touch, triggers included).
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Sweeps the body against other moving bodies and through triggers, so a fast body cannot skip
    // a trigger between two steps; against static solid colliders every dynamic body is swept anyway.
    bool useContinuousCollision() const { return useContinuousCollision_; }
    void SetUseContinuousCollision(bool continuous);
    // Contacts do not spin the body; its yaw then changes only when code turns the transform.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // Linear damping, 1/s; the default 0 keeps the speed forever.
    float drag() const { return drag_; }
    void SetDrag(float drag);

    // World position; y is the transform's.
    glm::vec3 position() const;
    // Teleports the body and its transform now.
    void SetPosition(glm::vec3 position);
    // Moves the body to `position` during the next step (at most 16 units), meeting what lies in the
    // way; its velocity is back to what it was afterwards.
    void MovePosition(glm::vec3 position);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider;
    friend class PhysicsWorld;

    void CreateBody();
    void DestroyBody();
    // Around the Box2D step.
    void PushPose();
    void BeginStep(float dt);
    void EndStep();

    PhysicsWorld* physics_ = nullptr;
    b2Body* body_ = nullptr;
    // Rank among all bodies by creation: where two bodies' order matters, it decides, never where
    // the heap put them.
    std::uint64_t creationOrder_;
    glm::vec3 velocity_{0.0f};  // kept while there is no body
    bool isKinematic_ = false;
    bool useContinuousCollision_ = false;
    bool freezeRotation_ = false;
    float drag_ = 0.0f;

    // The pose last exchanged with the transform: when the transform differs, code moved it.
    glm::vec2 syncedXZ_{0.0f};
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // The body's pose after that exchange; an unmoved body leaves its transform alone.
    glm::vec2 bodyXY_{0.0f};
    float bodyAngle_ = 0.0f;

    // Where the body stood when the Box2D step began, for sweeping it through triggers.
    glm::vec2 stepStartXY_{0.0f};
    float stepStartAngle_ = 0.0f;

    std::optional<glm::vec3> moveTarget_;
    std::optional<glm::vec3> velocityBeforeMove_;
};

}  // namespace engine
