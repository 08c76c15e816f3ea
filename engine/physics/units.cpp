#include "engine/physics/units.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine::physics_units {

b2Vec2 ToBox2D(glm::vec3 world) { return {world.x * kMetresPerUnit, world.z * kMetresPerUnit}; }

glm::vec3 FromBox2D(const b2Vec2& v, float y) { return {v.x / kMetresPerUnit, y, v.y / kMetresPerUnit}; }

float AngleFromYaw(float yawDegrees) { return -glm::radians(yawDegrees); }

float YawFromAngle(float angleRadians) {
    float yaw = std::fmod(-glm::degrees(angleRadians), 360.0f);
    if (yaw < 0.0f) yaw += 360.0f;
    return yaw >= 360.0f ? 0.0f : yaw;
}

}  // namespace engine::physics_units
