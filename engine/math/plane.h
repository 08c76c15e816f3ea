#pragma once

#include <glm/glm.hpp>

#include <optional>

namespace engine {

// An infinite plane: the points p with dot(normal, p) + distance == 0. The normal is kept unit
// length; its side is the plane's "front".
struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    // The plane through `inPoint` facing `inNormal` (any length; a zero normal gives a plane nothing hits).
    Plane(glm::vec3 inNormal, glm::vec3 inPoint);
    Plane(glm::vec3 inNormal, float inDistance);

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(glm::vec3 point) const;
    glm::vec3 ClosestPointOnPlane(glm::vec3 point) const;

    // Distance along the normalised `direction` at which the ray from `origin` meets the plane.
    // Only hits in front of the origin count; a ray parallel to the plane (or starting on it) misses.
    std::optional<float> Raycast(glm::vec3 origin, glm::vec3 direction) const;
};

}  // namespace engine
