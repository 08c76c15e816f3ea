/*
 * Copies the lens and places the copy at the object's world pose, leaving the stored lens
 * unchanged.
 */
#include "engine/scene_render/camera_component.h"

#include "engine/scene/transform.h"

namespace engine {

Camera CameraComponent::Placed(float aspect) const {
    Camera c = lens;
    c.aspect = aspect;
    c.position = transform().position();
    c.rotation = transform().rotation();
    return c;
}

}  // namespace engine
