#pragma once

#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

namespace engine {

// A component that adds to the frame's 2-D pass once the scene is drawn: labels over objects,
// bars. `camera` is the placed main camera, `size` the target's pixels.
class CanvasDrawer : public Component {
public:
    virtual void DrawCanvas(Canvas& canvas, const Camera& camera, glm::vec2 size) = 0;
    int order = 0;  // lower first, so higher ones draw on top
};

}  // namespace engine
