/*
 * Builds one crate card and keeps it in step with the crate's shop product. Refresh decides which
 * widgets show: the open button, the cool-down or the missing currency. Update moves the cool-down
 * display along and calls Refresh when it has run out. The two click tasks recheck the product,
 * set busy around their slow calls and finish with Refresh, so the card ends up showing the state
 * after the action. Build has to come first, as the rest works on the widgets it stores.
 */
#include "screens/menu/crate_ui.h"

#include "core/time/remain_time_formatter.h"
#include "profile/crates/crates_system.h"
#include "profile/user/user_manager.h"
#include "screens/dialogs/message_box.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/guide.h"
#include "screens/kit/owned_task.h"
#include "screens/kit/pictures.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"
#include "screens/result/reward_ui.h"
#include "services/ads/ads_manager.h"

#include <fmt/format.h>

namespace Velkor {

using namespace engine::ui;

// The layout callback and both click handlers capture `this`, so this object must stay at its
// address for as long as the card's widgets can call them.
void CrateUI::Build(Widget& card) {
    // Wide cards put the crate beside its text, tall ones above it.
    auto& panel = card.Add<Kit::Responsive>("crate " + engine::EnumToString(type), [this](bool tall) {
        // The picture has no field, so it is looked up beside the title. The title, claim and
        // progress widgets must therefore exist before this callback runs.
        auto* pic = titleText->parent()->Find("picture");
        if (tall) {
            pic->rect = {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 14}, {104, 104}};
            titleText->rect = Kit::Span({0, 0}, {1, 0}, {8, 124, 8, -160});
            titleText->style.hAlign = HAlign::Center;
            claimObject->rect = Kit::Span({0, 1}, {1, 1}, {12, -72, 12, 14});
            pogressObject->rect = Kit::Span({0, 1}, {1, 1}, {12, -86, 12, 14});
        } else {
            pic->rect = {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {96, 96}};
            titleText->rect = Kit::Span({0, 0}, {1, 0}, {124, 14, 60, -48});
            titleText->style.hAlign = HAlign::Left;
            claimObject->rect = Kit::Span({0, 1}, {1, 1}, {124, -72, 16, 14});
            pogressObject->rect = Kit::Span({0, 1}, {1, 1}, {124, -80, 16, 14});
        }
    });
    panel.rect = RectTransform::Stretch();
    auto& back = Kit::Panel(panel, "back", RectTransform::Stretch());
    back.raycastTarget = true;
    Pictures::Crate(panel, "picture", type, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {96, 96}});
    titleText = &Kit::Label(panel, "title", "", {}, 22, true);
    // Claim and progress share the same strip of the card, and Refresh shows one of them at a
    // time.
    claimObject = &panel.Add<Widget>("claim");
    claimButton = &Kit::PrimaryButton(*claimObject, "open", "OPEN", RectTransform::Stretch());
    // `owner` is read at the click, not here, so it may be set after Build.
    claimButton->onClick.Subscribe([this] { StartOwned(owner, [this] { return OnClickCrateButton(); }); });
    pogressObject = &panel.Add<Widget>("progress");
    currencyCount = &Kit::Label(*pogressObject, "count", "", Kit::Span({0, 0}, {1, 0.55f}), style::kLabel, true);
    currencySlider = &Kit::Bar(*pogressObject, "bar", Kit::Span({0, 0.62f}, {1, 0.9f}), Rgb(0x56CCF2));
    renewButton = &Kit::SecondaryButton(panel, "renew", Glyphs::kVideo, {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {52, 44}});
    renewButton->onClick.Subscribe([this] { StartOwned(owner, [this] { return OnClickRenewButton(); }); });
    // For other types guideBadge stays null, which is why later uses sit behind the same type
    // check.
    if (type == CrateType::Recycler) guideBadge = &Kit::GuideBadge(panel);
}

// Changes only the text and the bar, not which widgets are visible. Without a product or cool-down
// it leaves the last display as it was.
void CrateUI::ShowCooldown() {
    auto* crates = CratesSystem::Instance();
    auto product = crates ? crates->GetShopProduct(type) : nullptr;
    auto cooldown = product ? product->GetCooldownInstance() : nullptr;
    if (!cooldown) return;
    progressText = cooldown->GetCoolTimeString(false).value_or("") + " LEFT";
    // Turns the share remaining into the share passed, so the bar fills up: 0.25 remaining shows
    // as 0.75.
    progress = 1.0f - cooldown->GetRemainProgress();
    Kit::SetText(currencyCount, Pictures::Inline({Glyphs::kClock, style::kTextSecondary}) + " " + progressText);
    Kit::SetBar(currencySlider, progress);
}

// Needs both managers, else the card stays as it is. The title is set even when there is no
// product, falling back to the type's name if there are no settings.
void CrateUI::Refresh() {
    auto* crates = CratesSystem::Instance();
    auto* users = UserManager::Instance();
    if (!crates || !users) return;
    auto product = crates->GetShopProduct(type);
    auto settings = crates->GetCrateSettings(type);
    Kit::SetText(titleText, settings ? settings->displayName : engine::EnumToString(type));
    if (!product) return;
    if (product->IsCooldown()) {
        // Remembered so that Update can notice the moment the cool-down is over.
        wasCooldown = true;
        ShowCooldown();
        claimShown = false;
        renewShown = settings && settings->canRenewByAds;
        Kit::SetUsable(renewButton, renewShown);
    } else {
        wasCooldown = false;
        renewShown = false;
        claimShown = true;
        // Only the first price entry is looked at. With none, the crate stays claimable and the
        // button keeps its present label.
        if (!product->price.empty() && product->price.front()) {
            const auto& price = *product->price.front();
            const int balance = price.currency == CurrencyType::Free ? 0 : users->GetCurrencyCount(price.currency);
            // Too little currency replaces the button with progress: a balance of 30 against a
            // price of 100 reads "30 / 100" with the bar at 0.3. Free crates skip this test.
            if (price.currency != CurrencyType::Free && balance < price.count) {
                claimShown = false;
                progressText = fmt::format("{0} / {1}", balance, price.count);
                progress = price.count > 0 ? float(balance) / float(price.count) : 0.0f;
                Kit::SetText(currencyCount, Pictures::Inline(Pictures::Currency(price.currency)) + " " + progressText);
                Kit::SetBar(currencySlider, progress);
            }
            if (claimButton)
                claimButton->label().SetText(price.currency == CurrencyType::Free
                                                 ? std::string(Glyphs::kGift) + "  FREE"
                                                 : "OPEN  " + Pictures::Inline(Pictures::Currency(price.currency)) + " " + std::to_string(price.count));
        }
        // While a purchase or renewal runs the button may be visible, but it cannot be pressed.
        claimUsable = claimShown && !busy;
        Kit::SetUsable(claimButton, claimUsable);
    }
    Kit::SetShown(claimObject, claimShown);
    Kit::SetShown(pogressObject, !claimShown);
    Kit::SetShown(renewButton, renewShown);
    if (type == CrateType::Recycler) {
        const auto stats = users->Stats();
        // Missing stats count as never opened.
        const bool opened = stats && stats->cratesStats->recyclerOpenCount != 0;
        guideBadgeShown = claimShown ? RefreshGuideBadge(UserGuideStep::RecycleCrate, opened, guideBadge) : false;
        if (!claimShown) {
            Kit::SetShown(guideBadge, false);
            // With the open button hidden there is nothing for the badge to point at, but a player
            // who has already opened this crate is still moved past the guide step.
            if (opened) AdvanceGuideFrom(UserGuideStep::RecycleCrate);
        }
    }
}

// Refresh clears wasCooldown once it finds the product ready, so the full rebuild happens at the
// end of a cool-down and not every frame.
void CrateUI::Update() {
    auto* crates = CratesSystem::Instance();
    if (!crates) return;
    auto product = crates->GetShopProduct(type);
    if (product && product->IsCooldown())
        ShowCooldown();
    else if (wasCooldown)
        Refresh();
}

// claimUsable is cleared before the first wait, so a second click returns at once. If the product
// can no longer be bought, Refresh brings the card back in line with its real state.
engine::Task<void> CrateUI::OnClickCrateButton() {
    if (busy || !claimUsable) co_return;
    claimUsable = false;
    Kit::SetUsable(claimButton, false);
    auto* crates = CratesSystem::Instance();
    auto product = crates ? crates->GetShopProduct(type) : nullptr;
    if (!product || !product->CanBuy()) {
        Refresh();
        co_return;
    }
    PlaySfx("Common_CrateOpen_01");
    if (type == CrateType::Recycler && AdvanceGuideFrom(UserGuideStep::RecycleCrate)) {
        guideBadgeShown = false;
        Kit::SetShown(guideBadge, false);
    }
    // Set across the wait so that a Refresh arriving meanwhile does not enable the button again.
    // It covers the purchase, not the reward display after it.
    busy = true;
    auto result = co_await crates->BuyOpenSaveCrate(type);
    busy = false;
    if (result) {
        if (auto* rewards = RewardUI::Instance()) {
            try {
                // A cancelled reward display is swallowed here so that the final Refresh still
                // runs; the purchase is complete by then.
                co_await rewards->ShowCrate(type, result->reward);
            } catch (const engine::TaskCancelled&) {
            }
        }
    }
    Refresh();
}

engine::Task<void> CrateUI::OnClickRenewButton() {
    auto* crates = CratesSystem::Instance();
    auto settings = crates ? crates->GetCrateSettings(type) : nullptr;
    auto product = crates ? crates->GetShopProduct(type) : nullptr;
    // Checked again at the click, since the cool-down may have ended after the button was shown.
    if (!settings || !settings->canRenewByAds || !product || !product->IsCooldown() || busy) {
        Refresh();
        co_return;
    }
    Kit::SetUsable(renewButton, false);
    bool yes = false;
    if (auto* box = MessageBox::Instance()) {
        try {
            std::vector<std::string> question{"Watch a short video and renew " + settings->displayName + "?", "Renew", "No Thanks"};
            // If the dialog is cancelled or there is no message box, `yes` stays false and no
            // advert is shown.
            yes = co_await box->Show(std::move(question));
        } catch (const engine::TaskCancelled&) {
        }
    }
    auto* ads = AdsManager::Instance();
    if (yes && ads) {
        busy = true;
        const bool watched = co_await ads->Show(AdsUnitId::RenewStarCrate);
        // The outcome of the advert is passed on whether or not it was watched, and the sound
        // plays only when the renewal reports success.
        if (co_await crates->RenewCrateByAds(type, watched)) PlaySfx("Common_LevelUp_01");
        busy = false;
    }
    // Also makes the renew button usable again if the cool-down is still running, as after a "No
    // Thanks".
    Refresh();
}

}  // namespace Velkor
