#pragma once

#include "engine/object/object.h"
#include "engine/task/task.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "profile/crates/crate_settings.h"

namespace Velkor {

// One crate on the main menu: its open button while it can be bought, its cool-down or the
// currency still missing while not, and the renew-by-advert offer for crates that have one.
class CrateUI {
public:
    explicit CrateUI(CrateType type) : type(type) {}

    CrateType type;
    engine::Object* owner = nullptr;
    engine::ui::Button* claimButton = nullptr;
    engine::ui::Button* renewButton = nullptr;
    engine::ui::Widget* claimObject = nullptr;
    engine::ui::Widget* pogressObject = nullptr;
    engine::ui::Text* currencyCount = nullptr;
    engine::ui::Slider* currencySlider = nullptr;
    engine::ui::Text* titleText = nullptr;
    engine::ui::Widget* guideBadge = nullptr;

    bool wasCooldown = false;
    bool claimShown = false, claimUsable = false, renewShown = false;
    std::string progressText;
    float progress = 0.0f;
    bool guideBadgeShown = false;
    bool busy = false;  // an opening or renewal is under way

    void Build(engine::ui::Widget& card);
    void Refresh();
    void Update();
    engine::Task<void> OnClickCrateButton();
    engine::Task<void> OnClickRenewButton();

private:
    void ShowCooldown();
};

}  // namespace Velkor
