/*
 * Builds the match view in a fixed order: renderer and target size, label font and its texture,
 * then the host on an inactive object. The screen owns font and texture; the host only borrows
 * them.
 */
#include "view/match/match_screen.h"

#include "engine/loop/application.h"
#include "engine/scene/game_object.h"
#include "view/match/game_manager_view.h"

namespace Velkor {

MatchScreen::MatchScreen(engine::Application& app, engine::RenderDevice& device, glm::ivec2 size,
                         const std::function<void(GameManagerView&)>& configure)
    : renderer_(app, device) {
    renderer_.SetTargetSize(size.x, size.y);
    std::string error;
    font_ = engine::FontAtlas::Create({std::begin(engine::FontAtlas::kDefaultFamilies), std::end(engine::FontAtlas::kDefaultFamilies)},
                                      20, error);
    if (font_) fontTexture_ = std::make_unique<engine::FontTexture>(*font_, device);
    renderer_.beforeCanvas = [this] {
        if (fontTexture_) fontTexture_->Sync();
    };
    engine::Application::Scope scope(app);
    auto* object = engine::GameObject::Create("MatchView");
    // Kept inactive until the fields and `configure` are done; an active object would let the host
    // wake before it had its settings.
    object->SetActive(false);
    host_ = object->AddComponent<GameManagerView>();
    host_->screen = size;
    host_->font = font_.get();
    if (fontTexture_) host_->fontTexture = fontTexture_->texture();
    if (configure) configure(*host_);
    object->SetActive(true);
}

MatchScreen::~MatchScreen() = default;

}  // namespace Velkor
