/*
 * Builds one mode's play card and keeps its state in step with the profile. Build makes the widget
 * tree once; Refresh then reads the mode's settings and the guide step and decides which of play,
 * locked cover or unlockable cover shows. Clicks come back through handlers that act on the
 * managers: play goes to the main menu, unlock writes to the user and calls Refresh again, info
 * just toggles its panel. Build has to come first, since Refresh and the handlers work on the
 * widget pointers it stores.
 */
#include "screens/menu/game_mode_button.h"

#include "engine/ui/image.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/guide.h"
#include "screens/kit/pictures.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"
#include "screens/menu/main_menu_ui.h"

namespace Velkor {

using namespace engine::ui;

namespace {
// Null both when the manager is not up and when it has no settings for the mode, so callers test
// the result before reading it.
std::shared_ptr<GameModeSettings> ModeSettings(GameMode mode) {
    auto* modes = GameModeManager::Instance();
    return modes ? modes->GetModeSetting(mode) : nullptr;
}
}  // namespace

// The handlers subscribed here capture this, so the object has to stay at one address for as long
// as the card's widgets can call back.
void GameModeButton::Build(Widget& card) {
    auto s = ModeSettings(gameMode);
    const auto glyph = Pictures::Mode(gameMode);
    Kit::Panel(card, "back", RectTransform::Stretch());
    // Stored in the member before the face is added, because the face's layout callback reaches
    // everything through playButton.
    playButton = &card.Add<Button>("play " + engine::EnumToString(gameMode), "");
    playButton->AsSecondary();
    playButton->rect = RectTransform::Stretch();
    playButton->onClick.Subscribe([this] { OnClickPlayButton(); });
    auto& face = playButton->Add<Kit::Responsive>("face", [this](bool tall) {
        // The parts are looked up by name on each run because they are added after this callback
        // is handed over. Renaming a child in Build without changing it here would leave a null
        // pointer that is then written through.
        auto* face = playButton->Find("face");
        auto* badge = face->Find("mode picture");
        auto* name = static_cast<Text*>(face->Find("name"));
        auto* kind = static_cast<Text*>(face->Find("type"));
        auto* play = static_cast<Text*>(face->Find("play"));
        // The unlock button hangs under the unlockable cover, a sibling of the play button, so the
        // search starts from the card. Build adds it last of the parts used here, hence the null
        // checks below.
        Widget* unlock = playButton->parent() ? playButton->parent()->Find("unlock") : nullptr;
        const HAlign align = tall ? HAlign::Center : HAlign::Left;
        name->style.hAlign = kind->style.hAlign = play->style.hAlign = align;
        if (tall) {
            // The upright face stacks downwards: the picture takes 16 to 100, the name 106 to 142
            // and the type 142 to 172, while PLAY holds to the bottom edge.
            badge->rect = {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 16}, {84, 84}};
            name->rect = Kit::Span({0, 0}, {1, 0}, {8, 106, 8, -142});
            kind->rect = Kit::Span({0, 0}, {1, 0}, {8, 142, 8, -172});
            play->rect = Kit::Span({0, 1}, {1, 1}, {8, -40, 8, 10});
            if (unlock) unlock->rect = {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -6}, {190, 40}};
        } else {
            // The picture ends at 16 + 84 = 100, so the text rows beside it start at 116. The rows
            // split the height at 0.5 and 0.72 and so scale with the card.
            badge->rect = {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {84, 84}};
            name->rect = Kit::Span({0, 0}, {1, 0.5f}, {116, 10, 12, 0});  // below the info button
            kind->rect = Kit::Span({0, 0.5f}, {1, 0.72f}, {116, 2, 12, 0});
            play->rect = Kit::Span({0, 0.72f}, {1, 1}, {116, 0, 12, 8});
            // In the play row, clear of the mode's subtitle above it.
            if (unlock) unlock->rect = {{1, 1}, {1, 1}, {1, 1}, {-10, -6}, {170, 42}};
        }
    });
    face.rect = RectTransform::Stretch();
    auto& badge = Pictures::GlyphBadge(face, "mode picture", glyph, {}, Rgb(0x23344A));
    static_cast<Text*>(badge.Find("glyph"))->fontSize = 44;
    // Without settings the card still gets a name, taken from the mode's enum value.
    auto& name = Kit::Label(face, "name", s ? s->displayName : engine::EnumToString(gameMode), {}, 22, true);
    name.style.vAlign = VAlign::Bottom;
    auto& kind = Kit::Label(face, "type", s ? s->typeDescription : "", {}, style::kLabel);
    kind.style.color = glyph.color;
    auto& play = Kit::Label(face, "play", std::string(Glyphs::kPlay) + " PLAY", {}, style::kLabel, true);
    play.style.color = style::kPositive;
    auto& info = Kit::SecondaryButton(card, "info", "i", {{1, 0}, {1, 0}, {1, 0}, {-8, 8}, {36, 36}});
    info.label().fontSize = 20;
    info.onClick.Subscribe([this] { OnClickInfoButton(); });

    // The right inset of 48 keeps the panel off the info button, which takes 8 + 36 = 44 from that
    // edge, so the same button can close the panel again.
    auto& infoBack = Kit::Panel(card, "info panel", RectTransform::Stretch({4, 4, 48, 4}));
    infoBack.color = Rgb(0x0E1622, 0.97f);
    infoPanel = &infoBack;
    auto& infoText = Kit::Label(*infoPanel, "text",
                                Kit::Colored((s ? s->displayName : "") + " (" + (s ? s->typeDescription : "") + ")", style::kWarning) + "\n" +
                                    (s ? s->description : ""),
                                RectTransform::Stretch({12, 8, 12, 8}), style::kLabel);
    infoText.style.wrap = true;
    infoText.style.vAlign = VAlign::Top;
    infoPanel->active = false;

    lockedCover = &card.Add<Image>("locked cover");
    lockedCover->rect = RectTransform::Stretch();
    static_cast<Image*>(lockedCover)->color = Rgb(0x0A1018, 0.5f);
    static_cast<Image*>(lockedCover)->cornerRadius = style::kButtonRadius;
    // The padlock sits where PLAY would be, so the mode's name stays readable.
    auto& lockText = Kit::Label(*lockedCover, "lock", std::string(Glyphs::kLock) + "  Locked", Kit::Span({0, 1}, {1, 1}, {12, -46, 16, 6}),
                                style::kBody, true, HAlign::Right);
    lockText.style.color = style::kTextSecondary;
    unlockableCover = &card.Add<Image>("unlockable cover");
    unlockableCover->rect = RectTransform::Stretch();
    static_cast<Image*>(unlockableCover)->color = Rgb(0x0A1018, 0.15f);
    static_cast<Image*>(unlockableCover)->cornerRadius = style::kButtonRadius;
    auto& unlock = Kit::PrimaryButton(*unlockableCover, "unlock", std::string(Glyphs::kUnlock) + "  UNLOCK",
                                      {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {190, 52}});
    unlock.onClick.Subscribe([this] { OnClickUnlockable(); });
    unlockEffect = &card.Add<Image>("unlock effect");
    // Negative insets push the frame 6 outside the card on each side, and the corner radius grows
    // by the same 6 to stay parallel to the card's corners. The fill is transparent, leaving just
    // the border.
    unlockEffect->rect = RectTransform::Stretch({-6, -6, -6, -6});
    static_cast<Image*>(unlockEffect)->color = {0, 0, 0, 0};
    static_cast<Image*>(unlockEffect)->borderWidth = 4;
    static_cast<Image*>(unlockEffect)->borderColor = style::kWarning;
    static_cast<Image*>(unlockEffect)->cornerRadius = style::kButtonRadius + 6;
    // The frame lies across the whole card, so it must not take the clicks meant for the buttons.
    unlockEffect->raycastTarget = false;
    unlockEffect->active = false;
    guideBadge = &Kit::GuideBadge(card);
    guideBadge->rect.anchorMin = guideBadge->rect.anchorMax = {0, 0};  // the info button has the other corner
    guideBadge->rect.anchoredPosition = {6, 6};
}

// The flag and the button's look change together: OnClickPlayButton tests the flag, not the
// widget. The menu also calls this for its cards when it starts leaving.
void GameModeButton::SetPlayUsable(bool usable) {
    playUsable = usable;
    Kit::SetUsable(playButton, usable);
}

// Closes the info panel and works out the card's state afresh. It leaves unlockEffect alone, so an
// unlock animation carries on through the refresh that follows it.
void GameModeButton::Refresh() {
    infoShown = false;
    Kit::SetShown(infoPanel, false);
    auto s = ModeSettings(gameMode);
    unlockable = s && s->IsUnlockable();
    // Unlockable wins over locked, so at most one cover shows: a mode reporting both gets the
    // unlock button and no padlock. With no settings both are false and the mode counts as
    // playable.
    locked = !unlockable && s && s->IsLocked();
    // The leaving flag is part of the test so that a refresh cannot re-enable play once a match
    // scene has been requested.
    SetPlayUsable(!unlockable && !locked && !mainMenuUI->leaving);
    Kit::SetShown(lockedCover, locked);
    if (playButton) Kit::SetShown(playButton->Find("play"), !locked && !unlockable);
    Kit::SetShown(unlockableCover, unlockable);
    guideBadgeShown = false;
    Kit::SetShown(guideBadge, false);
    auto* users = UserManager::Instance();
    auto* modes = GameModeManager::Instance();
    // The badge was hidden just above, so returning here cannot leave an old one on screen.
    if (!users || !modes) return;
    const auto stats = users->Stats();
    // The first-game hint belongs to the default mode alone, and the play count tells the guide
    // whether that step has already been done.
    if (gameMode == modes->DefaultMode() && users->GetGuideStep() == UserGuideStep::FirstGame)
        guideBadgeShown = RefreshGuideBadge(UserGuideStep::FirstGame, stats && stats->totalGameStats->playCount != 0, guideBadge);
    if (gameMode == GameMode::LastManStanding && users->GetGuideStep() == UserGuideStep::PlayNewMode)
        guideBadgeShown = RefreshGuideBadge(UserGuideStep::PlayNewMode, stats && stats->lastManStandingStats->playCount != 0, guideBadge);
}

void GameModeButton::OnClickPlayButton() {
    if (!playUsable) return;
    PlaySfx("SFX_Click");
    mainMenuUI->OnClickPlayGameMode(gameMode);
    auto* modes = GameModeManager::Instance();
    // The step for this mode's own hint is tried first, and the first-game step only if that one
    // did not advance. One tap therefore moves the guide on by at most one of the two.
    const bool served = (gameMode == GameMode::LastManStanding && AdvanceGuideFrom(UserGuideStep::PlayNewMode)) ||
                        (modes && gameMode == modes->DefaultMode() && AdvanceGuideFrom(UserGuideStep::FirstGame));
    if (served) {
        guideBadgeShown = false;
        Kit::SetShown(guideBadge, false);
    }
}

void GameModeButton::OnClickInfoButton() {
    infoShown = !infoShown;
    Kit::SetShown(infoPanel, infoShown);
}

void GameModeButton::OnClickUnlockable() {
    auto* users = UserManager::Instance();
    auto s = ModeSettings(gameMode);
    // Asked again at the click, since the state may have changed after the last Refresh. If the
    // mode is no longer unlockable nothing is spent or saved, and the Refresh below still brings
    // the covers up to date.
    if (users && s && s->IsUnlockable()) {
        users->UnlockGameMode(gameMode);
        (void)users->SaveUserDataAsync();
        PlaySfx("Common_LevelUp_01");
        Kit::SetShown(unlockEffect, true);
        // Shown before the fade starts, because Build leaves the frame inactive.
        if (unlockEffect) unlockEffect->Fade(0.0f, 1.2f);
    }
    Refresh();
}

}  // namespace Velkor
