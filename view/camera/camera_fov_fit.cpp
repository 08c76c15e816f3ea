/*
 * Derives a camera's vertical field of view from a fixed horizontal one and the screen's shape.
 */
#include "view/camera/camera_fov_fit.h"

#include "engine/scene/game_object.h"
#include "engine/scene_render/camera_component.h"

#include <algorithm>
#include <cmath>

namespace Velkor {

float CameraFovAspect::VerticalFov(float horizontalFoV, glm::vec2 targetAspect, float width, float height) {
    // The taller ratio wins: 90 degrees on 16:9 gives about 58.7 vertical, and a zero width falls
    // back to the target's ratio.
    const float r = std::max(width > 0.0f ? height / width : 0.0f, targetAspect.y / targetAspect.x);
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(horizontalFoV) * 0.5f) * r));
}

void CameraFovAspect::UpdateCrop() {
    if (auto* camera = gameObject().GetComponent<engine::CameraComponent>())
        camera->lens.fieldOfView = VerticalFov(horizontalFoV, targetAspect, float(screen.x), float(screen.y));
}

}  // namespace Velkor
