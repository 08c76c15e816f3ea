#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A rectangle in the arena plane: size.x across x, size.z across z (size.y is ignored), scaled with
// the object and turned with its yaw.
class BoxCollider : public Collider {
public:
    glm::vec3 size() const { return size_; }  // world units before scaling, default 1
    void SetSize(glm::vec3 size);

protected:
    b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, const Placement& placement) override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
