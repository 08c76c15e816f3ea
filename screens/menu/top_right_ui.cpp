/*
 * Runs the coin counter, the free-coins button and the settings button at the top right. Start
 * shows the balance and follows coin changes until Stop unsubscribes. A tap on free coins starts a
 * task that asks the player, shows an advert, gives and saves the coins, then shows the reward.
 * The button is off for the length of that task and afterwards depends on whether another advert
 * is ready.
 */
#include "screens/menu/top_right_ui.h"

#include "profile/user/user_manager.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/settings_ui.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/guide.h"
#include "screens/kit/owned_task.h"
#include "screens/kit/pictures.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"
#include "screens/result/reward_ui.h"
#include "services/ads/ads_manager.h"

namespace Velkor {

using namespace engine::ui;

void TopRightUI::Build(Widget& bar) {
    auto& chip = Kit::Panel(bar, "coins", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-76, 0}, {230, 60}});
    chip.cornerRadius = 30;
    // The right inset of 64 keeps the number clear of the plus button, which takes 6 + 50 = 56.
    coinCountText = &Kit::Label(chip, "count", "", RectTransform::Stretch({18, 0, 64, 0}), style::kBody, true);
    chargeCoinButton = &Kit::PrimaryButton(chip, "free coins", Glyphs::kPlus, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-6, 0}, {50, 50}});
    chargeCoinButton->cornerRadius = 25;
    // The owner is read at the click, so it has to be set by then, not before Build.
    chargeCoinButton->onClick.Subscribe([this] { StartOwned(owner, [this] { return OnClickAddCoin(); }); });
    settingsButton = &Kit::SecondaryButton(bar, "settings", Glyphs::kCog, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {60, 60}});
    settingsButton->label().fontSize = 28;
    settingsButton->onClick.Subscribe([this] { OnClickSettings(); });
    guideBadge = &Kit::GuideBadge(*settingsButton);
}

void TopRightUI::Start() {
    auto* users = UserManager::Instance();
    if (!users) return;
    // Captures only this, so the copy held by the subscription below stays valid after Start
    // returns, until Stop removes it.
    auto show = [this](int coins) {
        shownCoins = coins;
        if (coinCountText) {
            coinCountText->SetText(Pictures::Inline(Pictures::Currency(CurrencyType::Coin)) + "  " + std::to_string(coins));
            coinCountText->Punch();
        }
    };
    // Puts the present balance up at once instead of waiting for the first change.
    show(users->CoinCount());
    coinToken_ = users->OnCoinChanged.Subscribe([show](UserManager*, int coins) { show(coins); });
    RefreshChargeButton();
    const bool named = users->CurrentUser() && users->CurrentUser()->HasName();
    // The badge sits on the settings button, and having a name already tells the guide that this
    // step is done.
    guideBadgeShown = RefreshGuideBadge(UserGuideStep::ProfileName, named, guideBadge);
}

void TopRightUI::Stop() {
    if (auto* users = UserManager::Instance(); users && coinToken_) users->OnCoinChanged.Unsubscribe(coinToken_);
    coinToken_ = 0;
}

void TopRightUI::RefreshChargeButton() {
    auto* ads = AdsManager::Instance();
    chargeUsable = ads && ads->IsReady(AdsUnitId::CoinCharge, false);
    Kit::SetUsable(chargeCoinButton, chargeUsable);
}

void TopRightUI::OnClickSettings() {
    PlaySfx("SFX_Click");
    guideBadgeShown = false;
    Kit::SetShown(guideBadge, false);
    if (auto* settings = SettingsUI::Instance()) (void)settings->Show();
}

engine::Task<void> TopRightUI::OnClickAddCoin() {
    if (!chargeUsable) co_return;
    // Cleared before the first wait, so a second tap during the question or the advert returns at
    // the check above.
    chargeUsable = false;
    Kit::SetUsable(chargeCoinButton, false);
    co_await ChargeCoinWithAds();
    // Asks again whatever the outcome was, as a refusal may leave the advert ready while a showing
    // may have used it up.
    RefreshChargeButton();
}

// The result is true once the coins have been given, even if the reward display is then cancelled.
engine::Task<bool> TopRightUI::ChargeCoinWithAds() {
    auto* box = MessageBox::Instance();
    if (!box) co_return false;
    bool yes = false;
    try {
        std::vector<std::string> question{"Watch a short video and earn 500 coins?", "Free Coins", "No Thanks"};
        // A cancelled question throws and leaves yes false, so it counts as a refusal.
        yes = co_await box->Show(std::move(question));
    } catch (const engine::TaskCancelled&) {
    }
    // The managers are looked up after the waits, not before, since they may have gone in the
    // meantime.
    auto* ads = AdsManager::Instance();
    if (!yes || !ads) co_return false;
    if (!co_await ads->Show(AdsUnitId::CoinCharge)) co_return false;
    auto* users = UserManager::Instance();
    if (!users) co_return false;
    ItemList list;
    list.items.push_back(std::make_shared<ItemData>(ItemData{ItemType::Coin, kCoinsPerAdvert, ""}));
    // Given and saved before the reward is shown, so closing that display early does not cost the
    // player the coins.
    list.GiveThisToUser();
    (void)users->SaveUserDataAsync();
    if (auto* rewards = RewardUI::Instance()) {
        try {
            co_await rewards->Show(list);
        } catch (const engine::TaskCancelled&) {
        }
    }
    co_return true;
}

}  // namespace Velkor
