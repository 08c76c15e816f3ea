#pragma once

#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "screens/dialogs/dialog_base.h"

#include <string>

namespace Velkor {

struct NoArgs {};

// Asks for the player's name; true once a name was submitted, false when cancelled.
class NameInputDialog : public DialogBase<bool, NoArgs, NameInputDialog> {
public:
    engine::ui::TextField* inputName = nullptr;
    engine::ui::Button* okButton = nullptr;
    engine::ui::Button* cancelButton = nullptr;
    std::string input;  // the text being edited
    bool okUsable = false;
    bool inputUsable = false;

    void OnEditInputName(const std::string& text);
    void Refresh();
    engine::Task<void> OnClickOK();
    void OnClickCancel();

protected:
    void OnAwake() override;
    engine::Task<bool> OnShow(NoArgs) override;
    void OnEscapeKeyPressed(EscapeKeyEvent& event) override;

private:
    void SetUsable(bool ok, bool field);
};

}  // namespace Velkor
