#include "engine/ui/image.h"
#include "engine/ui/ui_root.h"
#include "screens/dialogs/dialog_base.h"
#include "screens/kit/widgets.h"

#include <algorithm>

namespace Velkor {

using namespace engine::ui;

Widget* DialogWindow::BuildFrame(Widget* layer, glm::vec2 size) {
    layer_ = layer;
    if (!layer) return nullptr;
    auto& dim = layer->Add<Image>("backdrop");
    dim.rect = RectTransform::Stretch({-400, -400, -400, -400});  // past the safe area's edges too
    dim.color = {0.02f, 0.04f, 0.08f, 0.72f};
    auto& window = Kit::Panel(*layer, "window", RectTransform::At({0.5f, 0.5f}, {0, 0}, size));
    window.color = Rgb(0x14202E, 0.98f);
    window_ = &window;
    return window_;
}

void DialogWindow::Block() {
    if (!layer_ || !layer_->parent()) return;
    Unblock();
    for (const auto& sibling : layer_->parent()->children()) {
        if (sibling.get() == layer_) break;
        if (sibling->interactable) {
            sibling->interactable = false;
            blocked_.push_back(sibling.get());
        }
    }
}

void DialogWindow::Unblock() {
    // Only widgets still there: a scene change may have taken some away meanwhile.
    if (layer_ && layer_->parent())
        for (const auto& sibling : layer_->parent()->children())
            if (std::find(blocked_.begin(), blocked_.end(), sibling.get()) != blocked_.end()) sibling->interactable = true;
    blocked_.clear();
}

void DialogWindow::FocusFirst(Widget* preferred) {
    if (!layer_ || !layer_->ui() || !preferred) return;
    auto* ui = layer_->ui();
    // Over a match the keys fly the ship until now: the window's focus shows, so they press it.
    ui->SetFocus(preferred, ui->focusVisible() || !ui->keyboardNavigation);
}

}  // namespace Velkor
