#pragma once

#include "engine/ui/button.h"
#include "screens/dialogs/dialog_base.h"
#include "screens/stats/stats_table.h"

#include <vector>

namespace Velkor {

// The stats page, opened from the main menu: the profile's totals and every mode's counters.
class StatsUI : public DialogBase<bool, std::vector<int>, StatsUI> {
public:
    engine::ui::Button* okButton = nullptr;
    std::vector<StatsLine> lines;  // what the last showing listed
    std::string footer;

    void OnClickOK();

protected:
    void OnAwake() override;
    engine::Task<bool> OnShow(std::vector<int>) override;
    void OnEscapeKeyPressed(EscapeKeyEvent& event) override;

private:
    engine::ui::Widget* table_ = nullptr;
    engine::ui::Text* footerText_ = nullptr;
};

}  // namespace Velkor
