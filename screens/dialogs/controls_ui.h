#pragma once

#include "controls/control_bindings.h"
#include "core/types/input_type.h"
#include "engine/ui/button.h"
#include "engine/ui/state_switch.h"
#include "engine/ui/text.h"
#include "screens/dialogs/dialog_base.h"
#include "screens/dialogs/name_input_dialog.h"

#include <array>
#include <string>

namespace Velkor {

// A binding's button: while it listens, the next key or controller button is its new binding.
class BindingButton : public engine::ui::Button {
public:
    using Button::Button;
    bool listening = false;
    std::function<void(const engine::InputEvent&)> onBound;

    bool OnKey(const engine::InputEvent& e) override;
};

// The controls window, from the settings: the input type, and every action's key and controller
// button, rebound by pressing the new one. A key another action has, or one the game keeps, is
// refused with the reason; Reset brings the defaults back. Stored at once.
class ControlsUI : public DialogBase<bool, NoArgs, ControlsUI> {
public:
    engine::ui::StateSwitch* inputTypeSwitch = nullptr;
    // Which bindings are shown: the keyboard's (0) or the controller's (1).
    engine::ui::StateSwitch* deviceSwitch = nullptr;
    std::array<BindingButton*, kControlActionCount> bindingButtons{};
    engine::ui::Text* notice = nullptr;
    engine::ui::Button* resetButton = nullptr;
    engine::ui::Button* okButton = nullptr;

    // The state shown, kept for screens without widgets.
    InputType inputType = InputType::Mouse;
    bool controller = false;
    std::optional<ControlAction> listeningTo;
    std::string noticeText;

    void OnInputTypeChanged(int index);
    void OnDeviceChanged(int index);
    // Starts listening for the action's new key or button.
    void OnClickBinding(ControlAction action);
    // The event pressed while listening: binds it, or says why not.
    void OnBindingPressed(const engine::InputEvent& e);
    void OnClickReset();
    void OnClickOK();

protected:
    void OnAwake() override;
    engine::Task<bool> OnShow(NoArgs) override;
    void OnEscapeKeyPressed(EscapeKeyEvent& event) override;

private:
    void Refresh();
    void StopListening();
};

}  // namespace Velkor
