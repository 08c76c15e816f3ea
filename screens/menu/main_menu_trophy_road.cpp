/*
 * Shows how far the player is towards the next trophy-road reward, or a claim button once that
 * reward is ready. Build lays two buttons over the same area, and Refresh shows exactly one of
 * them from the trophy system's answer. Both lead to the trophy-road scene, so nothing is claimed
 * here.
 */
#include "screens/menu/main_menu_trophy_road.h"

#include "core/startup/bootstrap.h"
#include "profile/trophy/trophy_system.h"
#include "profile/user/user_manager.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/guide.h"
#include "screens/kit/pictures.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"

namespace Velkor {

using namespace engine::ui;

void MainMenuTrophyRoad::Build(Widget& area) {
    normalButton = &Kit::SecondaryButton(area, "trophy road", "", RectTransform::Stretch());
    normalButton->onClick.Subscribe([this] { OnClickTrophyRoadButton(); });
    Pictures::GlyphBadge(*normalButton, "trophy", Pictures::Trophy(), {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {48, 48}}, Rgb(0x3A2A14));
    progressText = &Kit::Label(*normalButton, "progress text", "", Kit::Span({0, 0}, {1, 0.55f}, {66, 4, 12, 0}), style::kLabel, true);
    progressSlider = &Kit::Bar(*normalButton, "progress", Kit::Span({0, 0.6f}, {1, 0.82f}, {66, 0, 14, 0}), Rgb(0xF2994A));
    claimButton = &Kit::PrimaryButton(area, "claim road", Pictures::Inline(Pictures::Trophy()) + "  CLAIM REWARD!", RectTransform::Stretch());
    claimButton->onClick.Subscribe([this] { OnClickTrophyRoadButton(); });
    guideBadge = &Kit::GuideBadge(area);
}

void MainMenuTrophyRoad::Refresh() {
    auto* trophies = TrophySystem::Instance();
    auto* users = UserManager::Instance();
    if (!trophies || !users) return;
    const auto next = trophies->GetNextTrophyRoadReward();
    allClaimed = !next;
    // Tests next before reading it, as there is none once the road is finished.
    claimShown = next && next->canClaim;
    // A finished road gives a full bar and the total trophy count: with 1200 trophies the label
    // reads "Trophy road complete  1200".
    progress = next ? next->progress : 1.0f;
    text = next ? next->ProgressText() : std::to_string(users->TotalTrophyCount());
    Kit::SetShown(claimButton, claimShown);
    Kit::SetShown(normalButton, !claimShown);
    Kit::SetBar(progressSlider, progress);
    Kit::SetText(progressText, allClaimed ? "Trophy road complete  " + text : "Trophy Road  " + text);
    const auto step = users->GetGuideStep();
    // Hidden first, so that a guide step other than the two below leaves no badge behind.
    guideBadgeShown = false;
    Kit::SetShown(guideBadge, false);
    // Each step is tied to one reward on the road, index 0 or 1, and whether it has been claimed
    // tells the guide if the step is done.
    if (step == UserGuideStep::PathOfHonorForNewCharacter)
        guideBadgeShown = RefreshGuideBadge(step, users->IsClaimedTrophyRoad(0), guideBadge);
    else if (step == UserGuideStep::PathOfHonorForNewMode)
        guideBadgeShown = RefreshGuideBadge(step, users->IsClaimedTrophyRoad(1), guideBadge);
}

void MainMenuTrophyRoad::OnClickTrophyRoadButton() {
    PlaySfx("SFX_Click");
    if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene("TrophyRoad", "");
}

}  // namespace Velkor
