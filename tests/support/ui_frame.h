#pragma once

#include "engine/render/render_device.h"
#include "engine/ui/ui_root.h"

#include <glm/glm.hpp>

namespace velkor::testing {

// One frame of nothing but the interface over `clear`, read back as a picture.
inline bool DrawUiFrame(engine::RenderDevice& device, engine::ui::UiRoot& ui, glm::ivec2 size, glm::vec4 clear, engine::Image& image) {
    engine::FrameSetup setup;
    setup.width = size.x;
    setup.height = size.y;
    setup.clearColor = clear;
    device.BeginFrame(setup);
    device.EndFrame();
    engine::Canvas canvas;
    ui.Update(0.0f);
    ui.Draw(canvas);
    device.DrawCanvas(canvas, size.x, size.y);
    return device.ReadPixels(image);
}

}  // namespace velkor::testing
