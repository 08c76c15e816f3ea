/*
 * Converts vectors and angles between the world and Box2D's plane: world (8, y, 16) becomes (1,
 * 2).
 */
#include "engine/physics/units.h"

#include "engine/math/angles.h"

#include <box2d/box2d.h>

namespace engine::physics_units {

b2Vec2 ToBox2D(glm::vec3 world) { return {world.x * kMetresPerUnit, world.z * kMetresPerUnit}; }

glm::vec3 FromBox2D(const b2Vec2& v, float y) { return {v.x / kMetresPerUnit, y, v.y / kMetresPerUnit}; }

float AngleFromYaw(float yawDegrees) { return -glm::radians(yawDegrees); }

// An angle of pi/2 gives -90 degrees, which wraps to 270.
float YawFromAngle(float angleRadians) { return WrapDegrees(-glm::degrees(angleRadians)); }

}  // namespace engine::physics_units
