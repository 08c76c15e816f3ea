#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

namespace Velkor {

// Keeps a 90-degree horizontal view on screens narrower than the target aspect, and the target's
// vertical view on wider ones. A view turned a quarter round for a portrait screen sees what the
// landscape view of the same screen turned on its side would.
class CameraFovAspect : public engine::Component {
public:
    float horizontalFoV = 90.0f;
    glm::vec2 targetAspect{16.0f, 9.0f};
    glm::ivec2 screen{1280, 720};  // pixels; the host sets the window's
    bool turned = false;           // the view is turned a quarter round (a portrait screen)

    void Start() override { UpdateCrop(); }
    void UpdateCrop();
    // The vertical field of view, degrees, for a screen `width` by `height`.
    static float VerticalFov(float horizontalFoV, glm::vec2 targetAspect, float width, float height);
    // The same for a view turned a quarter round: that of the screen on its side, stood up again.
    static float TurnedVerticalFov(float horizontalFoV, glm::vec2 targetAspect, float width, float height);
};

}  // namespace Velkor
