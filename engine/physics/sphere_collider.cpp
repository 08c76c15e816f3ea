/*
 * Builds the circle fixture of a collider and rebuilds it when the radius is set.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/physics/units.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

b2Fixture* SphereCollider::CreateFixture(b2Body& body, b2FixtureDef& def, const Placement& placement) {
    const glm::vec3 s = glm::abs(placement.scale);
    const float radius = radius_ * std::max({s.x, s.y, s.z}) * physics_units::kMetresPerUnit;
    // The negated test refuses a NaN radius as well as zero and negative ones; no fixture is made
    // then.
    if (!(radius > 0.0f)) return nullptr;
    b2CircleShape shape;
    shape.m_radius = radius;
    shape.m_p.Set(placement.offset.x, placement.offset.y);
    def.shape = &shape;
    return body.CreateFixture(&def);
}

}  // namespace engine
