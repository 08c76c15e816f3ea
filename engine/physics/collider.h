#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A shape in the arena plane. It rides on the nearest Rigidbody of its object or the objects above
// (found when it is enabled, or when that body comes or goes; a collider on a child object keeps the
// place on the body it had then); without one it is static (a wall), and code may still move it.
// Its layer is its object's; its size follows the object's scale.
class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports OnTriggerEnter and lets everything pass. Default false.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // 0 (the default) stops the approach, 1 gives it back in full; a contact takes the larger of the two.
    float restitution() const { return restitution_; }
    void SetRestitution(float restitution);
    // Coulomb friction, default 0.2; a contact takes the geometric mean, so 0 on either side means none.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    // Centre in the object's local space (scaled and turned with it). Default the origin.
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 center);

    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider() = default;
    // Remakes the Box2D fixture after a change of shape. What it was touching before is not a new
    // contact afterwards.
    void Rebuild();

    // Where the shape sits in its body's frame: Box2D metres and radians, and the object's scale.
    struct Placement {
        glm::vec2 offset{0.0f};
        float angle = 0.0f;
        glm::vec3 scale{1.0f};
    };
    // Creates the fixture on `body`, or returns null when the shape has no extent.
    virtual b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, const Placement& placement) = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    void Build();
    void Release();
    // Marks the pairs touching now so that remaking the fixture does not report them again.
    void KeepTouching();
    // Called every step: rebuilds after a rescale, refilters after a layer change, moves a static body.
    void Sync();

    PhysicsWorld* physics_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* staticBody_ = nullptr;  // own body while no Rigidbody carries this collider
    Rigidbody* carrier_ = nullptr;  // the Rigidbody whose body holds the fixture
    int filteredLayer_ = 0;
    glm::vec3 builtScale_{1.0f};
    glm::vec2 staticXZ_{0.0f};
    glm::quat staticRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    bool isTrigger_ = false;
    float restitution_ = 0.0f;
    float friction_ = 0.2f;
    glm::vec3 center_{0.0f};
};

}  // namespace engine
