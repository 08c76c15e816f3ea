/*
 * Shows the selected pilot and lets the player step through the owned ones. Start previews the
 * saved selection and listens for coin changes; the arrows go through Step, which stores the new
 * selection and then previews it. UpdateCharacterPreview fills the stage and the labels and ends
 * by refreshing the upgrade button. A coin change only sets a countdown, which Update runs down
 * before it looks at the button again, so Update has to be called each frame. Stop drops the
 * subscription.
 */
#include "screens/menu/selected_character_ui.h"

#include "profile/user/user_manager.h"
#include "screens/kit/character_info.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/guide.h"
#include "screens/kit/pictures.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"
#include "screens/menu/character_stage.h"

#include <algorithm>

namespace Velkor {

using namespace engine::ui;

void SelectedCharacterUI::Build(Widget& panel, Widget& arrows) {
    characterNameText = &Kit::Label(panel, "name", "", Kit::Span({0, 0}, {1, 0}, {16, 10, 16, -50}), style::kHeading, true, HAlign::Center);
    pilotRarityText = &Kit::Label(panel, "rarity", "", Kit::Span({0, 0}, {1, 0}, {16, 58, 16, -86}), style::kLabel, true, HAlign::Center);
    characterPowerLevel = &Kit::Label(panel, "level", "", Kit::Span({0, 0}, {0.5f, 0}, {16, 92, 8, -126}), style::kBody, true, HAlign::Center);
    pilotRankLevel = &Kit::Label(panel, "rank", "", Kit::Span({0.5f, 0}, {1, 0}, {8, 92, 16, -126}), style::kBody, true, HAlign::Center);
    // This button and the upgrade one get no click handler here; the menu subscribes to them after
    // Build.
    pilotsButton = &Kit::SecondaryButton(panel, "pilots", std::string(Glyphs::kUsers) + "  Pilots", Kit::Span({0, 1}, {0.5f, 1}, {16, -68, 6, 12}));
    upgradeButton = &Kit::SecondaryButton(panel, "upgrade", std::string(Glyphs::kArrowUp) + "  Upgrade", Kit::Span({0.5f, 1}, {1, 1}, {6, -68, 16, 12}));
    upgradeButton->label().style.color = style::kPositive;
    guideBadge = &Kit::GuideBadge(*upgradeButton);
    prevPilot = &Kit::SecondaryButton(arrows, "previous pilot", Glyphs::kChevronLeft, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {64, 96}});
    nextPilot = &Kit::SecondaryButton(arrows, "next pilot", Glyphs::kChevronRight, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {64, 96}});
    prevPilot->label().fontSize = 32;
    nextPilot->label().fontSize = 32;
    prevPilot->onClick.Subscribe([this] { OnClickCharacterPrev(); });
    nextPilot->onClick.Subscribe([this] { OnClickCharacterNext(); });
}

void SelectedCharacterUI::Start() {
    auto* users = UserManager::Instance();
    if (!users) return;
    UpdateCharacterPreview(users->SelectedCharacterId());
    // Each change sets the countdown back to a full second, so a quick run of changes ends in one
    // refresh.
    coinToken_ = users->OnCoinChanged.Subscribe([this](UserManager*, int) { upgradeRefreshIn = 1.0f; });
}

void SelectedCharacterUI::Stop() {
    if (auto* users = UserManager::Instance(); users && coinToken_) users->OnCoinChanged.Unsubscribe(coinToken_);
    // Zero stands for no subscription, which makes a second Stop harmless.
    coinToken_ = 0;
}

void SelectedCharacterUI::Update(float dt) {
    // A negative value means nothing is pending.
    if (upgradeRefreshIn < 0.0f) return;
    upgradeRefreshIn -= dt;
    // True only on the frame that crosses zero: 0.010 less a frame of 0.016 gives -0.006 and
    // refreshes, and the next frame returns at the check above.
    if (upgradeRefreshIn < 0.0f) RefreshUpgradeButton();
}

void SelectedCharacterUI::UpdateCharacterPreview(CharacterId id) {
    // Stored first because RefreshUpgradeButton, called at the end, asks about this id.
    previewingCharacterId = id;
    if (stage) stage->ShowCharacter(id);  // "Common_shipIn" as the new ship dissolves in
    else PlaySfx("Common_shipIn");
    Kit::SetText(characterNameText, CharacterInfo::DisplayName(id));
    if (pilotRarityText) {
        pilotRarityText->SetText(CharacterInfo::RarityName(id));
        pilotRarityText->style.color = CharacterInfo::RarityColor(id);
    }
    auto* users = UserManager::Instance();
    auto owned = users ? users->GetCharacter(id) : nullptr;
    // Levels and ranks are stored from zero and shown from one, so a stored level of 0 reads
    // "Level 1". A pilot the user does not own also shows 1.
    Kit::SetText(characterPowerLevel, std::string(Glyphs::kArrowUp) + " Level " + std::to_string(owned ? owned->level + 1 : 1));
    Kit::SetText(pilotRankLevel, Pictures::Inline(Pictures::Trophy()) + " Rank " + std::to_string(owned ? owned->rank + 1 : 1));
    // With fewer than two owned pilots a step would land on the same one.
    arrowsUsable = users && users->OwnedCharacterIds().size() >= 2;
    Kit::SetUsable(nextPilot, arrowsUsable);
    Kit::SetUsable(prevPilot, arrowsUsable);
    RefreshUpgradeButton();
}

void SelectedCharacterUI::RefreshUpgradeButton() {
    auto* users = UserManager::Instance();
    if (!users) return;
    // Asks about the previewed pilot, so it has to run again whenever the preview or the coins
    // change.
    upgradeShown = users->CanUpgradeCharacter(previewingCharacterId);
    Kit::SetShown(upgradeButton, upgradeShown);
    const auto stats = users->Stats();
    const bool done = stats && stats->shipUpgradCount != 0;
    if (upgradeShown) {
        guideBadgeShown = RefreshGuideBadge(UserGuideStep::Upgrade, done, guideBadge);
        return;
    }
    guideBadgeShown = false;
    Kit::SetShown(guideBadge, false);
    // With the button hidden there is nowhere to point, but a player who has already upgraded
    // still moves past this guide step.
    if (done) AdvanceGuideFrom(UserGuideStep::Upgrade);
}

// Moves by a signed offset through the owned pilots, starting from the saved selection rather than
// the preview.
void SelectedCharacterUI::Step(int by) {
    auto* users = UserManager::Instance();
    if (!users) return;
    const auto owned = users->OwnedCharacterIds();
    if (owned.empty()) return;
    auto it = std::find(owned.begin(), owned.end(), users->SelectedCharacterId());
    const int n = static_cast<int>(owned.size());
    // A selection missing from the list counts as index 0, so next goes to the second pilot and
    // previous to the last.
    const int at = it == owned.end() ? 0 : static_cast<int>(it - owned.begin());
    // The remainder of a negative number is negative in C++, so n is added before the second one:
    // with n = 3, at = 0 and by = -1 it gives (-1 + 3) % 3 = 2, the last pilot.
    const CharacterId next = owned[static_cast<std::size_t>(((at + by) % n + n) % n)];
    users->SetSelectedCharacterId(next);
    (void)users->SaveUserDataAsync();
    UpdateCharacterPreview(next);
}

void SelectedCharacterUI::OnClickCharacterNext() {
    PlaySfx("SFX_Click");
    Step(1);
}

void SelectedCharacterUI::OnClickCharacterPrev() {
    PlaySfx("SFX_Click");
    Step(-1);
}

}  // namespace Velkor
