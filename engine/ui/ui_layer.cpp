#include "engine/ui/ui_layer.h"

#include "engine/loop/app_local.h"
#include "engine/scene/game_object.h"

#include <memory>
#include <vector>

namespace engine::ui {
namespace {

AppLocal<UiRoot*> current;

// The layer widget remembers its order, so later layers slot in among the earlier ones.
class LayerWidget : public Widget {
public:
    LayerWidget(std::string name, int order) : Widget(std::move(name)), order(order) {}
    int order;
};

}  // namespace

UiRoot* CurrentUi() {
    auto* slot = current.Find();
    return slot ? *slot : nullptr;
}

void SetCurrentUi(UiRoot* ui) {
    if (auto* slot = current.Find()) *slot = ui;
}

void UiLayer::Awake() {
    ui_ = CurrentUi();
    if (!ui_) return;
    Widget& parent = safe ? ui_->safeArea() : ui_->root();
    auto layer = std::make_unique<LayerWidget>(gameObject().name(), order);
    layer->rect = RectTransform::Stretch();
    widget_ = layer.get();
    // Keep the parent's children in order of layer: pull those above this one back on top.
    std::vector<Widget*> higher;
    for (const auto& c : parent.children())
        if (auto* other = dynamic_cast<LayerWidget*>(c.get()); other && other->order > order) higher.push_back(other);
    std::vector<std::unique_ptr<Widget>> above;
    for (Widget* w : higher) above.push_back(w->Detach());
    parent.AddChild(std::move(layer));
    for (auto& w : above) parent.AddChild(std::move(w));
}

void UiLayer::OnDestroy() { Release(); }

UiLayer::~UiLayer() = default;

void UiLayer::Release() {
    if (widget_) detached_ = widget_->Detach();
    widget_ = nullptr;
    ui_ = nullptr;
}

void UiLayer::OnEnable() {
    if (widget_) widget_->active = true;
}

void UiLayer::OnDisable() {
    if (widget_) widget_->active = false;
}

}  // namespace engine::ui
