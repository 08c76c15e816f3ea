/*
 * Asks a question in a window with two buttons. OnShow turns one to three strings into the message
 * and the button labels and makes the buttons usable; either button or the back key then ends the
 * showing through Close. Both click handlers switch the buttons off before closing, so the next
 * OnShow has to switch them on again.
 */
#include "screens/dialogs/message_box.h"

#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"

namespace Velkor {

using namespace engine::ui;

void MessageBox::OnAwake() {
    auto* window = frame.BuildFrame(layerWidget_, {600, 330});
    if (!window) return;
    messageText = &Kit::Label(*window, "message", "", Kit::Span({0, 0}, {1, 1}, {32, 32, 32, 120}), style::kBody, false, HAlign::Center);
    messageText->style.wrap = true;
    cancelButton = &Kit::SecondaryButton(*window, "cancel", "Cancel", {{0.5f, 1}, {0.5f, 1}, {1, 1}, {-12, -32}, {240, 64}});
    okButton = &Kit::PrimaryButton(*window, "ok", "OK", {{0.5f, 1}, {0.5f, 1}, {0, 1}, {12, -32}, {240, 64}});
    okButton->onClick.Subscribe([this] { OnClickOK(); });
    cancelButton->onClick.Subscribe([this] { OnClickCancel(); });
    firstFocus = okButton;
}

engine::Task<bool> MessageBox::OnShow(std::vector<std::string> args) {
    if (args.empty() || args.size() > 3) {
        engine::Log::Error(
            "Message Box Usage : MessageBox.Instance.Show(message) or MessageBox.Instance.Show(message, okButtonText) or "
            "MessageBox.Instance.Show(message, okButtonText, cancelButtonText)");
        co_return false;
    }
    message = args[0];
    // Missing texts fall back to defaults: {"Quit?", "Yes"} gives "Yes" beside "Cancel".
    okText = args.size() > 1 ? args[1] : "OK";
    cancelText = args.size() > 2 ? args[2] : "Cancel";
    Kit::SetText(messageText, message);
    if (okButton) okButton->label().SetText(okText);
    if (cancelButton) cancelButton->label().SetText(cancelText);
    SetButtonsUsable(true);
    firstFocus = focusCancelNext ? cancelButton : okButton;
    // Cleared here so the choice holds for one showing; a call refused above for its argument
    // count leaves it set.
    focusCancelNext = false;
    co_return true;
}

void MessageBox::SetButtonsUsable(bool usable) {
    buttonsUsable = usable;
    Kit::SetUsable(okButton, usable);
    Kit::SetUsable(cancelButton, usable);
}

void MessageBox::OnClickOK() {
    // A click that arrives when the box is not showing must not close it again.
    if (!showing()) return;
    PlaySfx("SFX_Click");
    SetButtonsUsable(false);
    Close(true);
}

void MessageBox::OnClickCancel() {
    if (!showing()) return;
    PlaySfx("SFX_Click");
    SetButtonsUsable(false);
    Close(false);
}

void MessageBox::OnEscapeKeyPressed(EscapeKeyEvent& event) {
    if (event.Take()) OnClickCancel();
}

}  // namespace Velkor
