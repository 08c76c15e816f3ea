/*
 * Measures points and rays against an infinite plane held as a unit normal and an offset; because
 * both constructors normalise the normal, one dot product plus the offset gives a signed distance,
 * which projection and ray test reuse.
 */
#include "engine/math/plane.h"

#include <cmath>

namespace engine {
namespace {

// Below this a direction counts as parallel to the plane.
constexpr float kParallelEpsilon = 1e-6f;

glm::vec3 NormalizedOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

}  // namespace

Plane::Plane(glm::vec3 inNormal, glm::vec3 inPoint)
    : normal(NormalizedOrZero(inNormal)), distance(-glm::dot(normal, inPoint)) {}

Plane::Plane(glm::vec3 inNormal, float inDistance) : normal(NormalizedOrZero(inNormal)), distance(inDistance) {}

float Plane::GetDistanceToPoint(glm::vec3 point) const { return glm::dot(normal, point) + distance; }

glm::vec3 Plane::ClosestPointOnPlane(glm::vec3 point) const { return point - normal * GetDistanceToPoint(point); }

std::optional<float> Plane::Raycast(glm::vec3 origin, glm::vec3 direction) const {
    const glm::vec3 dir = NormalizedOrZero(direction);
    const float along = glm::dot(dir, normal);
    if (std::abs(along) < kParallelEpsilon) return std::nullopt;
    // With normal (0, 1, 0), distance 0, origin (0, 3, 0) and direction (0, -2, 0), along is -1
    // and enter is -3 / -1 = 3.
    const float enter = -GetDistanceToPoint(origin) / along;
    if (enter > 0.0f) return enter;
    return std::nullopt;
}

}  // namespace engine
