/*
 * Lets the player edit a name and hands it to the user manager. OnShow fills the field with the
 * current display name, or leaves it blank without one; each edit passes through OnEditInputName
 * to Refresh, which decides whether OK can be used. The OK button and submitting the field share
 * OnClickOK, which waits for the name update before closing with true.
 */
#include "screens/dialogs/name_input_dialog.h"

#include "profile/user/user_manager.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"

namespace Velkor {

using namespace engine::ui;

void NameInputDialog::OnAwake() {
    auto* window = frame.BuildFrame(layerWidget_, {600, 320});
    if (!window) return;
    Kit::Label(*window, "title", "Your pilot name", Kit::Span({0, 0}, {1, 0}, {32, 24, 32, -72}), style::kHeading, true,
               HAlign::Center);
    inputName = &window->Add<TextField>("name");
    inputName->rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 110}, {-64, 64}};
    inputName->placeholder = "Type a name";
    inputName->maxLength = 16;
    inputName->onChanged.Subscribe([this](const std::string& t) { OnEditInputName(t); });
    inputName->onSubmit.Subscribe([this](const std::string& t) {
        // Takes over the submitted text first, because OnClickOK works from input and not from the
        // field.
        OnEditInputName(t);
        (void)OnClickOK();
    });
    cancelButton = &Kit::SecondaryButton(*window, "cancel", "Cancel", {{0.5f, 1}, {0.5f, 1}, {1, 1}, {-12, -28}, {240, 64}});
    okButton = &Kit::PrimaryButton(*window, "ok", "OK", {{0.5f, 1}, {0.5f, 1}, {0, 1}, {12, -28}, {240, 64}});
    okButton->onClick.Subscribe([this] { (void)OnClickOK(); });
    cancelButton->onClick.Subscribe([this] { OnClickCancel(); });
    firstFocus = inputName;
}

engine::Task<bool> NameInputDialog::OnShow(NoArgs) {
    auto* users = UserManager::Instance();
    input = users && users->CurrentUser() ? users->CurrentUser()->displayName.value_or("") : "";
    if (inputName) inputName->SetText(input);
    SetUsable(true, true);
    // Has to follow SetUsable, which turns OK on whatever the text is; Refresh turns it off again
    // for a blank name.
    Refresh();
    co_return true;
}

void NameInputDialog::OnEditInputName(const std::string& text) {
    input = text;
    Refresh();
}

void NameInputDialog::Refresh() {
    // The same test as the account's own: blank is no name.
    User probe;
    probe.displayName = input;
    okUsable = probe.HasName();
    Kit::SetUsable(okButton, okUsable);
}

void NameInputDialog::SetUsable(bool ok, bool field) {
    okUsable = ok;
    inputUsable = field;
    Kit::SetUsable(okButton, ok);
    Kit::SetUsable(inputName, field);
}

engine::Task<void> NameInputDialog::OnClickOK() {
    // Tests the text again, since submitting the field gets here without the OK button and a blank
    // name must still be refused.
    Refresh();
    if (!okUsable || !showing()) co_return;
    PlaySfx("SFX_Click");
    SetUsable(false, false);
    if (auto* users = UserManager::Instance()) co_await users->UpdateUserDisplayName(input);
    Close(true);
}

void NameInputDialog::OnClickCancel() {
    if (!showing()) return;
    SetUsable(false, false);
    Close(false);
}

void NameInputDialog::OnEscapeKeyPressed(EscapeKeyEvent& event) {
    if (event.Take()) OnClickCancel();
}

}  // namespace Velkor
