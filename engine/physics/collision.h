#pragma once

#include "engine/physics/collider.h"

#include <glm/glm.hpp>

namespace engine {

// What a component learns when its object starts touching another solid collider, seen from the
// receiving side. All in world space.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    glm::vec3 point{0.0f};             // the first contact point, at the receiver's height
    glm::vec3 normal{0.0f};            // unit, from the other collider towards the receiver
    glm::vec3 relativeVelocity{0.0f};  // other's velocity minus the receiver's, units/s, at impact

    GameObject& gameObject() const { return collider->gameObject(); }
    Rigidbody* rigidbody() const { return collider->attachedRigidbody(); }
};

}  // namespace engine
