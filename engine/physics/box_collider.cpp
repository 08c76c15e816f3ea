/*
 * Turns the box's size and the object's scale into a Box2D polygon, remade through Rebuild
 * whenever the size is set.
 */
#include "engine/physics/box_collider.h"

#include "engine/physics/units.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine {

void BoxCollider::SetSize(glm::vec3 size) {
    size_ = size;
    Rebuild();
}

b2Fixture* BoxCollider::CreateFixture(b2Body& body, b2FixtureDef& def, const Placement& placement) {
    // SetAsBox takes half extents, and a mirrored scale must not make them negative: size 2 at
    // scale -3 gives 3 units.
    const float halfX = 0.5f * size_.x * std::abs(placement.scale.x) * physics_units::kMetresPerUnit;
    const float halfZ = 0.5f * size_.z * std::abs(placement.scale.z) * physics_units::kMetresPerUnit;
    if (!(halfX > 0.0f && halfZ > 0.0f)) return nullptr;
    b2PolygonShape shape;
    shape.SetAsBox(halfX, halfZ, b2Vec2(placement.offset.x, placement.offset.y), placement.angle);
    def.shape = &shape;
    return body.CreateFixture(&def);
}

}  // namespace engine
