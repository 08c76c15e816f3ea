#pragma once

#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace engine {

// A camera placed by its object's transform. The scene is drawn through the first enabled one
// marked main.
class CameraComponent : public Component {
public:
    Camera lens;  // projection and clip planes; position and rotation come from the transform
    bool main = true;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};

    // The lens where the transform puts it, for `aspect` (width over height).
    Camera Placed(float aspect) const;
    // Viewport point of `world` as the placed camera sees it ((0, 0) bottom-left, z the distance).
    glm::vec3 WorldToViewportPoint(glm::vec3 world, float aspect) const { return Placed(aspect).WorldToViewportPoint(world); }
};

}  // namespace engine
