/*
 * Draws the game's own advert panel while the ad network reports an advert showing. Awake builds
 * the panel hidden; Update then polls the network each frame, shows or hides the panel and works
 * out the countdown from its own running clock. It only displays: the network decides when the
 * advert starts and ends.
 */
#include "screens/dialogs/house_advert_view.h"

#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_layer.h"
#include "screens/kit/pictures.h"
#include "screens/kit/widgets.h"
#include "services/ads/ads_manager.h"

#include <cmath>

namespace Velkor {

using namespace engine::ui;

std::string HouseAdvertView::CountdownText(int left) { return left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned"; }

void HouseAdvertView::Awake() {
    auto* layer = gameObject().GetComponent<UiLayer>();
    // Without an interface no widgets are made and both pointers stay null, but Update still keeps
    // shown and secondsLeft current.
    if (!layer || !layer->widget()) return;
    auto& dim = layer->widget()->Add<Image>("house advert");
    dim.rect = RectTransform::Stretch({-400, -400, -400, -400});
    dim.color = {0.02f, 0.04f, 0.08f, 0.94f};
    auto& card = Kit::Panel(dim, "card", RectTransform::At({0.5f, 0.5f}, {0, 0}, {600, 420}));
    Kit::Label(card, "by", "ADVERT", Kit::TopLeft(32, 20, 536, 28), style::kLabel, true, HAlign::Left).style.color = style::kTextSecondary;
    Kit::Label(card, "title", "Velkor: Team Soccer", Kit::TopLeft(32, 56, 536, 52), style::kHeading, true, HAlign::Center);
    auto& ship = card.Add<Pictures::ShipPicture>("ship", CharacterId::Fighter);
    ship.rect = RectTransform::At({0.5f, 0.0f}, {0, 120}, {140, 140});
    ship.rect.pivot = {0.5f, 0.0f};
    auto& line = Kit::Label(card, "line", "Three on three. One ball. Score five to win.", Kit::TopLeft(32, 270, 536, 60), style::kBody, false,
                            HAlign::Center);
    line.style.wrap = true;
    countdown = &Kit::Label(card, "countdown", "", Kit::TopLeft(32, 350, 536, 40), style::kBody, true, HAlign::Center);
    countdown->style.color = style::kWarning;
    // Starts hidden; Update reveals it once an advert shows.
    dim.active = false;
    panel = &dim;
}

void HouseAdvertView::Update() {
    auto* ads = AdsManager::InstanceExists() ? AdsManager::Instance() : nullptr;
    auto* adMob = ads ? ads->adMobManagerIfReady() : nullptr;
    const auto ad = adMob ? adMob->network().Showing() : nullptr;
    // No manager, no ready network and no advert all end up here. The clock goes back to zero so
    // that the next advert starts with its full time.
    if (!ad) {
        shown = false;
        elapsed_ = 0.0;
        Kit::SetShown(panel, false);
        return;
    }
    // Real seconds, as the advert plays them: a match's slow motion or pause does not hold it.
    elapsed_ += engine::time().unscaledDeltaTime;
    // Rounds up, so a started second still counts: with 5 seconds and 1.2 elapsed, 3.8 shows as 4.
    // Zero appears only when the full time has passed, and the clamp holds it there if the advert
    // stays up longer.
    secondsLeft = std::max(0, int(std::ceil(adMob->network().settings().advertSeconds - elapsed_)));
    shown = true;
    Kit::SetShown(panel, true);
    Kit::SetText(countdown, CountdownText(secondsLeft));
}

}  // namespace Velkor
