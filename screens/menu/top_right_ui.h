#pragma once

#include "engine/object/object.h"
#include "engine/task/task.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Velkor {

// The main menu's top bar: the coin balance with the coins-for-an-advert button, and settings.
class TopRightUI {
public:
    static constexpr int kCoinsPerAdvert = 500;

    engine::Object* owner = nullptr;  // the screen, which bounds the charge's waits
    engine::ui::Text* coinCountText = nullptr;
    engine::ui::Button* chargeCoinButton = nullptr;
    engine::ui::Button* settingsButton = nullptr;
    engine::ui::Widget* guideBadge = nullptr;

    int shownCoins = 0;
    bool chargeUsable = false;
    bool guideBadgeShown = false;

    void Build(engine::ui::Widget& bar);
    void Start();
    void Stop();
    void OnClickSettings();
    engine::Task<void> OnClickAddCoin();
    // Asks, shows the coin advert and grants 500 coins (saved, then shown); true when granted.
    static engine::Task<bool> ChargeCoinWithAds();

private:
    void RefreshChargeButton();
    std::uint64_t coinToken_ = 0;
};

}  // namespace Velkor
