#include "presentation/match/game_screen.h"

#include "engine/loop/application.h"
#include "engine/ui/ui_layer.h"

namespace Velkor {

GameScreen::GameScreen(engine::Application& app, engine::RenderDevice& device, glm::ivec2 size)
    : app_(&app), renderer_(app, device), ui_(device) {
    std::string error;
    labelFont_ = engine::FontAtlas::Create({std::begin(engine::FontAtlas::kDefaultFamilies), std::end(engine::FontAtlas::kDefaultFamilies)}, 20,
                                           error);
    if (labelFont_) labelFontTexture_ = std::make_unique<engine::FontTexture>(*labelFont_, device);
    renderer_.overlay = [this](engine::Canvas& canvas) { ui_.Draw(canvas); };
    renderer_.beforeCanvas = [this] {
        if (labelFontTexture_) labelFontTexture_->Sync();
    };
    presentation_.device = &device;
    presentation_.labelFont = labelFont_.get();
    if (labelFontTexture_) presentation_.labelFontTexture = labelFontTexture_->texture();
    Resize(size);
    engine::Application::Scope scope(app);
    engine::ui::SetCurrentUi(&ui_);
    SetCurrentPresentation(&presentation_);
}

GameScreen::~GameScreen() {
    engine::Application::Scope scope(*app_);
    // The scenes' components hold widgets of this root and views of this screen: they go first,
    // with the application's world, as the program ends.
    app_->world().DestroyAll();
    engine::ui::SetCurrentUi(nullptr);
    SetCurrentPresentation(nullptr);
}

void GameScreen::Resize(glm::ivec2 size) {
    size_ = size;
    renderer_.SetTargetSize(size.x, size.y);
    engine::ui::Insets insets;
    if (safeArea_) {
        // The interface's own safe area, from the device's rectangle (y up) to insets (y down).
        const Vroz::Anchors a = Vroz::UISafeArea::AnchorsFor(*safeArea_, size, true, true);
        const glm::vec2 s(size);
        insets = {a.min.x * s.x, (1.0f - a.max.y) * s.y, (1.0f - a.max.x) * s.x, a.min.y * s.y};
    }
    ui_.SetScreen(glm::vec2(size), insets);
    presentation_.screen = size;
}

void GameScreen::SetSafeArea(std::optional<Vroz::Rect> area) {
    safeArea_ = area;
    Resize(size_);
}

}  // namespace Velkor
