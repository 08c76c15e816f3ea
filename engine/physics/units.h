#pragma once

#include <glm/glm.hpp>

struct b2Vec2;

// Conversions at the Box2D boundary, for the physics .cpp files only. Box2D's plane (x, y) is the
// world's (x, z); the world's y never enters Box2D.
namespace engine::physics_units {

// Box2D metres per world unit. Box2D moves a body at most 2 m per step (100 m/s at 0.02 s steps), so
// this allows 800 world units/s, and a radius-1 circle or a 60-unit arena become 0.125 m and 7.5 m,
// inside the sizes Box2D is tuned for. A power of two, so positions survive the round trip exactly.
inline constexpr float kMetresPerUnit = 0.125f;

b2Vec2 ToBox2D(glm::vec3 world);
glm::vec3 FromBox2D(const b2Vec2& v, float y = 0.0f);
// Box2D angles turn +x towards +y (world +z); a yaw turns +z towards +x: the same turn, reversed.
float AngleFromYaw(float yawDegrees);
float YawFromAngle(float angleRadians);  // degrees in [0, 360)

}  // namespace engine::physics_units
