#pragma once

#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace Velkor {

// An oriented box described like a box trigger: a centre and size in the local frame of a transform.
// The size is in local units, before the transform's scale.
struct BoxVolume {
    const engine::Transform* transform = nullptr;  // null: the box sits in world space
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

}  // namespace Velkor
