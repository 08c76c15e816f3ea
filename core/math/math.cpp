#include "core/math/math.h"

#include "engine/scene/transform.h"

#include <cmath>

namespace Velkor::Math {
namespace {

// The game's own conversion factors; headings stored and compared elsewhere were made with them.
constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = 0.017453292f;

}  // namespace

float Vector2toDegree(glm::vec2 v) {
    float degree = std::atan2(v.x, v.y) * kRad2Deg;
    if (v.x < 0.0f) degree += 360.0f;
    // -0 for x and tiny negative x would leave the range: fold them back into [0, 360).
    if (degree < 0.0f) degree += 360.0f;
    if (degree >= 360.0f) degree = 0.0f;
    return degree;
}

glm::vec2 DegreeToVector2(float degree) {
    const float a = degree * kDeg2Rad;
    return {std::sin(a), std::cos(a)};
}

std::optional<glm::vec3> CalculateBouncePointOnPlane(glm::vec3 source, glm::vec3 target, const engine::Plane& plane) {
    const glm::vec3 onPlane = plane.ClosestPointOnPlane(target);
    const glm::vec3 mirror = onPlane + (onPlane - target);
    const glm::vec3 toMirror = mirror - source;
    const float length = glm::length(toMirror);
    if (length <= 0.0f) return std::nullopt;
    const glm::vec3 direction = toMirror / length;
    const auto hit = plane.Raycast(source, direction);
    if (!hit) return std::nullopt;
    return source + direction * *hit;
}

bool Contains(const BoxVolume& box, glm::vec3 point) {
    const glm::vec3 local = (box.transform ? box.transform->InverseTransformPoint(point) : point) - box.center;
    const glm::vec3 half = box.size * 0.5f;
    return std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z;
}

}  // namespace Velkor::Math
