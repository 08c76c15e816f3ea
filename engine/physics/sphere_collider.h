#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A circle in the arena plane. Its radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }  // world units before scaling, default 0.5
    void SetRadius(float radius);

protected:
    b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, const Placement& placement) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
