#pragma once

#include "engine/scene/component.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widget.h"

#include <memory>
#include <string>

namespace engine::ui {

// The application's interface: the one UiRoot the program that shows a window draws and feeds.
// None in a headless run, where interface components build nothing.
UiRoot* CurrentUi();
void SetCurrentUi(UiRoot* ui);

// A scene's share of the interface: a full-screen widget under the application's root, made when
// the component wakes and gone with it, so a scene change takes its interface away. Layers stack
// by `order` (higher on top) at the time they wake: set it on an inactive object, then activate.
// The scene's objects must go before the interface (the program's screen takes its world down first).
class UiLayer : public Component {
public:
    int order = 0;
    bool safe = true;  // inside the device's safe area; false reaches every edge (covers)

    ~UiLayer() override;
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    // Takes the widget out of the interface now.
    void Release();

    // Null when there is no interface.
    Widget* widget() const { return widget_; }
    UiRoot* ui() const { return ui_; }

private:
    UiRoot* ui_ = nullptr;
    Widget* widget_ = nullptr;
    // Taken out of the interface when the layer is destroyed, but kept until the component itself
    // goes: the destroy hooks of the components beside it may still touch their widgets.
    std::unique_ptr<Widget> detached_;
};

}  // namespace engine::ui
