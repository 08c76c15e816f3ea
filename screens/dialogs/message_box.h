#pragma once

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "screens/dialogs/dialog_base.h"

#include <string>
#include <vector>

namespace Velkor {

// A question with up to two answers: shown with (message), (message, OK text) or (message, OK
// text, cancel text); true for OK, false for cancel (and for the back key).
class MessageBox : public DialogBase<bool, std::vector<std::string>, MessageBox> {
public:
    engine::ui::Text* messageText = nullptr;
    engine::ui::Button* okButton = nullptr;
    engine::ui::Button* cancelButton = nullptr;
    // What the last showing asked, for screens and tests without widgets.
    std::string message, okText, cancelText;
    bool buttonsUsable = false;
    // The next showing starts with the cancel answer focused: a question whose yes can't be undone.
    bool focusCancelNext = false;

    void OnClickOK();
    void OnClickCancel();

protected:
    void OnAwake() override;
    engine::Task<bool> OnShow(std::vector<std::string> args) override;
    void OnEscapeKeyPressed(EscapeKeyEvent& event) override;

private:
    void SetButtonsUsable(bool usable);
};

}  // namespace Velkor
