/*
 * Shows one pilot at a time: its ratings, then rank and trophies if the profile owns it or a
 * notice if not, with a select or unlock button. Build comes first, as it makes the widgets the
 * other methods fill. SetCharacterId stores the id and goes through RefreshPanel to
 * RefreshSelectButton, so both work from the same characterId and owned flag. The click handlers
 * check the profile again before they change it, start a save and refresh what is shown.
 */
#include "screens/upgrade/character_summary.h"

#include "core/startup/bootstrap.h"
#include "profile/trophy/trophy_system.h"
#include "profile/user/user_manager.h"
#include "screens/kit/character_info.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/pictures.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"
#include "screens/menu/character_stage.h"

#include <algorithm>

namespace Velkor {

using namespace engine::ui;

// Most widgets start with an empty rect, because the arrange callback at the end places them for
// either orientation. The rows inside ownedCharacterUI are placed here, relative to that widget,
// so they move with it. The handlers capture this, so the object must outlive the buttons.
void UpgradeCharacterSummary::Build(Widget& panel) {
    auto& face = panel.Add<Kit::Responsive>("summary", nullptr);
    face.rect = RectTransform::Stretch();
    characterDisplayName = &Kit::Label(face, "name", "", {}, style::kHeading, true);
    rarityText = &Kit::Label(face, "rarity", "", {}, style::kLabel, true);
    ratings = &face.Add<Widget>("ratings");
    ownedCharacterUI = &face.Add<Widget>("owned");
    rankText = &Kit::Label(*ownedCharacterUI, "rank", "", Kit::Span({0, 0}, {1, 0}, {0, 0, 0, -34}), style::kBody, true);
    trophySlider = &Kit::Bar(*ownedCharacterUI, "trophy bar", Kit::Span({0, 0}, {1, 0}, {0, 40, 0, -58}), Rgb(0xF2994A));
    trophyText = &Kit::Label(*ownedCharacterUI, "trophies", "", Kit::Span({0, 0}, {1, 0}, {0, 62, 0, -92}), style::kLabel);
    trophyText->style.color = style::kTextSecondary;
    notOwnedCharacterUI = &Kit::Label(face, "not owned", Pictures::Inline({Glyphs::kLock, style::kTextSecondary}) + "  Not owned yet", {},
                                      style::kBody, true);
    selectButton = &Kit::PrimaryButton(face, "select", "Select", {});
    selectButton->onClick.Subscribe([this] { OnClickSelect(); });
    unlockButton = &Kit::PrimaryButton(face, "unlock", std::string(Glyphs::kUnlock) + "  Unlock", {});
    unlockButton->onClick.Subscribe([this] { OnClickUnlock(); });
    guideBadge = &Kit::GuideBadge(*unlockButton);
    // The owned and not-owned parts start at the same height and the two buttons share one rect.
    // That works because the refresh methods show at most one of each pair.
    face.SetArrange([this](bool tall) {
        if (tall) {
            characterDisplayName->rect = Kit::Span({0, 0}, {1, 0}, {20, 14, 20, -58});
            rarityText->rect = Kit::Span({0, 0}, {1, 0}, {20, 60, 20, -88});
            ratings->rect = Kit::Span({0, 0}, {1, 0}, {20, 100, 20, -220});
            ownedCharacterUI->rect = Kit::Span({0, 0}, {1, 0}, {20, 236, 20, -330});
            notOwnedCharacterUI->rect = Kit::Span({0, 0}, {1, 0}, {20, 236, 20, -280});
            selectButton->rect = unlockButton->rect = Kit::Span({0, 1}, {1, 1}, {20, -84, 20, 18});
        } else {
            characterDisplayName->rect = Kit::Span({0, 0}, {0.5f, 0}, {20, 12, 8, -56});
            rarityText->rect = Kit::Span({0, 0}, {0.5f, 0}, {20, 58, 8, -86});
            ratings->rect = Kit::Span({0, 0}, {0.5f, 0}, {20, 100, 8, -220});
            ownedCharacterUI->rect = Kit::Span({0.5f, 0}, {1, 0}, {16, 20, 20, -114});
            notOwnedCharacterUI->rect = Kit::Span({0.5f, 0}, {1, 0}, {16, 20, 20, -64});
            selectButton->rect = unlockButton->rect = Kit::Span({0.5f, 1}, {1, 1}, {16, -84, 20, 18});
        }
    });
}

void UpgradeCharacterSummary::ShowRatings() {
    if (!ratings) return;
    // The rows are made anew for each pilot, so the old ones must go first or they would pile up.
    ratings->DestroyChildren();
    const auto r = CharacterInfo::RatingsOf(characterId);
    CharacterInfo::RatingRow(*ratings, "speed", std::string(Glyphs::kTachometer) + " Speed", r.speed, Kit::Span({0, 0}, {1, 0.33f}));
    CharacterInfo::RatingRow(*ratings, "power", std::string(Glyphs::kFire) + " Power", r.power, Kit::Span({0, 0.33f}, {1, 0.66f}));
    CharacterInfo::RatingRow(*ratings, "reach", std::string(Glyphs::kMagnet) + " Reach", r.captureRange, Kit::Span({0, 0.66f}, {1, 1}));
}

void UpgradeCharacterSummary::SetCharacterId(CharacterId id) {
    // Set before the calls below, since ShowRatings and RefreshPanel take the pilot from this
    // member.
    characterId = id;
    ShowRatings();
    Kit::SetText(characterDisplayName, CharacterInfo::DisplayName(id));
    if (rarityText) {
        rarityText->SetText(CharacterInfo::RarityName(id));
        rarityText->style.color = CharacterInfo::RarityColor(id);
    }
    // The next ship lands on the pad; choosing quickly leaves only the last one there.
    if (stage) stage->ShowCharacter(id);  // it plays the take-off and landing sounds as they happen
    RefreshPanel();
}

// Reads the profile afresh, so it also serves to show a change to the pilot already on display.
// Without a UserManager the pilot counts as not owned.
void UpgradeCharacterSummary::RefreshPanel() {
    auto* users = UserManager::Instance();
    auto* trophies = TrophySystem::Instance();
    auto character = users ? users->GetCharacter(characterId) : nullptr;
    owned = character != nullptr;
    Kit::SetShown(ownedCharacterUI, owned);
    Kit::SetShown(notOwnedCharacterUI, !owned);
    if (character && trophies) {
        // The trophies required for this rank and for the next one bound the bar: with 20 and 40,
        // a count of 25 gives 5 / 20 = 0.25. If the next rank needs no more than this one, the bar
        // is full and nothing is divided by zero.
        const int low = trophies->GetRequiredTrophy(character->rank), high = trophies->GetRequiredTrophy(character->rank + 1);
        trophyProgress = high > low ? std::clamp(float(character->trophy - low) / float(high - low), 0.0f, 1.0f) : 1.0f;
        // Ranks are stored from 0 and shown from 1.
        Kit::SetText(rankText, Pictures::Inline(Pictures::Trophy()) + " Rank " + std::to_string(character->rank + 1));
        Kit::SetText(trophyText, std::to_string(character->trophy) + " / " + std::to_string(high) + " trophies");
        Kit::SetBar(trophySlider, trophyProgress);
    }
    RefreshSelectButton();
}

// Relies on owned, which RefreshPanel sets just before calling here. A pilot that is neither owned
// nor unlockable gets no button at all.
void UpgradeCharacterSummary::RefreshSelectButton() {
    auto* users = UserManager::Instance();
    if (!users) return;
    if (owned) {
        unlockShown = false;
        selectShown = true;
        selectUsable = users->SelectedCharacterId() != characterId;
        selectText = selectUsable ? "Select" : "Selected";
    } else {
        selectShown = false;
        selectUsable = false;
        unlockShown = users->IsUnlockableCharacter(characterId);
    }
    Kit::SetShown(selectButton, selectShown);
    Kit::SetUsable(selectButton, selectUsable);
    if (selectButton) selectButton->label().SetText(selectUsable ? "Select" : Pictures::Inline({Glyphs::kCheck, style::kText}) + "  Selected");
    Kit::SetShown(unlockButton, unlockShown);
    // Holding the Defender completes this guide step, so a refresh can move the guide on by
    // itself. Until then the badge is switched on.
    if (users->GetGuideStep() == UserGuideStep::UnlockNewCharacter) {
        if (users->HasCharacter(CharacterId::Defender)) {
            users->SetNextGuideStep();
        } else {
            guideBadgeShown = true;
            Kit::SetShown(guideBadge, true);
        }
    }
}

void UpgradeCharacterSummary::OnClickSelect() {
    auto* users = UserManager::Instance();
    // Only the sound, the selection and the save depend on ownership; the main menu is loaded
    // either way.
    if (users && users->HasCharacter(characterId)) {
        PlaySfx("SFX_Click");
        users->SetSelectedCharacterId(characterId);
        (void)users->SaveUserDataAsync();
    }
    RefreshSelectButton();
    if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene("NewMainMenu", "");
}

// The pilot is added and selected and the guide moved on before the save starts, so one save
// covers them all. The panel is refreshed before OnUnlocked, so listeners find the summary up to
// date.
void UpgradeCharacterSummary::OnClickUnlock() {
    auto* users = UserManager::Instance();
    if (users && users->IsUnlockableCharacter(characterId)) {
        users->AddCharacter(characterId);
        users->SetSelectedCharacterId(characterId);
        // Done ahead of RefreshPanel, which would switch the badge on again if it still found this
        // step without the Defender.
        if (users->GetGuideStep() == UserGuideStep::UnlockNewCharacter) {
            users->SetNextGuideStep();
            guideBadgeShown = false;
            Kit::SetShown(guideBadge, false);
        }
        (void)users->SaveUserDataAsync();
        PlaySfx("Common_LevelUp_01");
        if (ownedCharacterUI) ownedCharacterUI->Punch(0.3f);
        if (stage) stage->Replay();  // the newly owned ship lifts off and lands again
        RefreshPanel();
        OnUnlocked.Invoke();
        return;
    }
    // Nothing was unlocked, so the panel is only brought back in line with the profile.
    RefreshPanel();
}

}  // namespace Velkor
