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

float CameraFovAspect::TurnedVerticalFov(float horizontalFoV, glm::vec2 targetAspect, float width, float height) {
    if (width <= 0.0f || height <= 0.0f) return VerticalFov(horizontalFoV, targetAspect, width, height);
    // The landscape view of the screen on its side: its vertical view is now across the screen,
    // an eighth wider, as the arena's near end (now its widest part on screen) is wider than its far.
    constexpr float kNearEndRoom = 1.12f;
    const float across = VerticalFov(horizontalFoV, targetAspect, height, width);
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(across) * 0.5f) * kNearEndRoom * height / width));
}

void CameraFovAspect::UpdateCrop() {
    auto* camera = gameObject().GetComponent<engine::CameraComponent>();
    if (!camera) return;
    const float w = float(screen.x), h = float(screen.y);
    camera->lens.fieldOfView = turned ? TurnedVerticalFov(horizontalFoV, targetAspect, w, h) : VerticalFov(horizontalFoV, targetAspect, w, h);
}

}  // namespace Velkor
