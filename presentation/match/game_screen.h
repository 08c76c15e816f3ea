#pragma once

#include "engine/scene_render/scene_renderer.h"
#include "engine/text/font_atlas.h"
#include "engine/ui/ui_root.h"
#include "presentation/match/presentation.h"
#include "services/device/screen_fit.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>

namespace engine {
class Application;
class RenderDevice;
}  // namespace engine

namespace Velkor {

// Everything an application shows on one render device: the world through its main camera, the
// pilots' labels, and the interface over it all. While it lives, the application's scenes build
// their views and interface for it.
class GameScreen {
public:
    GameScreen(engine::Application& app, engine::RenderDevice& device, glm::ivec2 size);
    ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    void Resize(glm::ivec2 size);
    // The part of the screen clear of notches and rounded corners, in pixels from the bottom-left
    // as devices report it; none is the whole screen (a desktop window).
    void SetSafeArea(std::optional<Vroz::Rect> area);
    engine::SceneRenderer& renderer() { return renderer_; }
    engine::ui::UiRoot& ui() { return ui_; }
    Presentation& presentation() { return presentation_; }

private:
    engine::Application* app_;
    engine::SceneRenderer renderer_;
    engine::ui::UiRoot ui_;
    std::unique_ptr<engine::FontAtlas> labelFont_;
    std::unique_ptr<engine::FontTexture> labelFontTexture_;
    Presentation presentation_;
    std::optional<Vroz::Rect> safeArea_;
    glm::ivec2 size_{0, 0};
};

}  // namespace Velkor
