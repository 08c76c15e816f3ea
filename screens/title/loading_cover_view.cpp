/*
 * Builds a full-screen backdrop with a band, a title and a status line on the object's UI layer,
 * then copies the cover's visibility, opacity and text onto them at each late update.
 */
#include "screens/title/loading_cover_view.h"

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_layer.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/widgets.h"

namespace Velkor {

using namespace engine::ui;

void LoadingCoverView::Awake() {
    auto* layer = gameObject().GetComponent<UiLayer>();
    widget_ = layer ? layer->widget() : nullptr;
    if (!widget_) return;
    auto& back = widget_->Add<Image>("cover");
    back.rect = RectTransform::Stretch();
    back.color = Rgb(0x0E1622);
    auto& band = widget_->Add<Image>("band");
    band.rect = Kit::Span({0, 0.35f}, {1, 0.65f});
    band.color = Rgb(0x1E2A3A);
    band.raycastTarget = false;
    auto& title = Kit::Label(*widget_, "title", std::string(Glyphs::kRocket) + "  VELKOR", Kit::Span({0, 0.4f}, {1, 0.52f}), 64, true,
                             HAlign::Center);
    title.style.color = Rgb(0x8EC5FF);
    status_ = &Kit::Label(*widget_, "status", "", Kit::Span({0, 0.54f}, {1, 0.6f}), style::kBody, false, HAlign::Center);
    status_->style.color = style::kTextSecondary;
    // Applies the cover's state at once, so the widgets do not keep their default alpha and empty
    // status until the next late update.
    LateUpdate();
}

void LoadingCoverView::LateUpdate() {
    // status_ needs no check of its own, because Awake sets it whenever widget_ is set.
    if (!widget_ || !cover_) return;
    widget_->active = cover_->visible();
    widget_->alpha = cover_->opacity();
    status_->SetText(cover_->statusText());
}

}  // namespace Velkor
