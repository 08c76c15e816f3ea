#pragma once

#include "core/math/box_volume.h"
#include "engine/math/plane.h"

#include <glm/glm.hpp>

#include <optional>

// Angle and bounce geometry on the arena plane. Angles are degrees; a 2-component arena vector
// holds (x, z), and a heading is measured clockwise from +z.
namespace Velkor::Math {

// The heading of `v` in [0, 360): 0 along +second axis, 90 along +first axis.
float Vector2toDegree(glm::vec2 v);
// The unit vector of a heading: 0 gives (0, 1), 90 gives (1, 0).
glm::vec2 DegreeToVector2(float degree);

// Where on `plane` a straight shot from `source` must bounce to reach `target` (mirror method);
// none when the shot towards the mirrored target never meets the plane.
std::optional<glm::vec3> CalculateBouncePointOnPlane(glm::vec3 source, glm::vec3 target, const engine::Plane& plane);

// Whether `point` lies strictly inside the box.
bool Contains(const BoxVolume& box, glm::vec3 point);

}  // namespace Velkor::Math
