#pragma once

#include "engine/scene_render/scene_renderer.h"
#include "engine/text/font_atlas.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>

namespace engine {
class Application;
class RenderDevice;
}  // namespace engine

namespace Velkor {

class GameManagerView;

// The match view on a render device: the scene renderer in the application's present phase, the
// labels' font, and the host, set up by `configure` before it wakes (it builds its camera from
// what it is given).
class MatchScreen {
public:
    MatchScreen(engine::Application& app, engine::RenderDevice& device, glm::ivec2 size,
                const std::function<void(GameManagerView&)>& configure);
    ~MatchScreen();

    GameManagerView& host() { return *host_; }
    engine::SceneRenderer& renderer() { return renderer_; }

private:
    engine::SceneRenderer renderer_;
    std::unique_ptr<engine::FontAtlas> font_;
    std::unique_ptr<engine::FontTexture> fontTexture_;
    GameManagerView* host_ = nullptr;
};

}  // namespace Velkor
