/*
 * Runs the title screen from start-up to the next scene. Awake builds the widgets with starting
 * switched off; OnBootstrapInitialized then checks for an update and leads either to OnReady or to
 * one of two update panels. From the optional panel, Later goes on to OnReady; the mandatory one
 * has no such way on. Once ready, a press on the button or the background reaches OnClickBG, which
 * loads the tutorial or the main menu. stage records how far along this path the screen is.
 */
#include "screens/title/intro_ui.h"

#include "core/analytics/analytics.h"
#include "core/update/update_manager.h"
#include "core/util/application_info.h"
#include "engine/io/preferences.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/pictures.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"

namespace Velkor {

using namespace engine::ui;

void IntroUI::Awake() {
    auto* layer = gameObject().GetComponent<UiLayer>();
    if (layer && layer->widget()) Build(*layer->widget());
    // The game can't be started before OnReady: the button is hidden and tapUsable is false, which
    // OnClickBG tests as well.
    Kit::SetShown(tapToStart, false);
    SetTapUsable(false);
    Kit::SetText(version, std::string("v") + ApplicationVersion());
}

void IntroUI::Build(Widget& root) {
    Kit::Backdrop(root);
    // Behind everything, the whole screen is the tap area.
    tapButtonArea = &root.Add<Button>("tap area", "");
    tapButtonArea->rect = RectTransform::Stretch();
    const glm::vec4 clear{0, 0, 0, 0};
    tapButtonArea->fill = {clear, clear, clear, clear};
    tapButtonArea->onClick.Subscribe([this] { OnClickBG(); });

    auto& stage = root.Add<Kit::Responsive>("title", [](bool) {});
    stage.rect = RectTransform::Stretch();
    // Lets presses on the title and ships through to the tap area behind this full-screen stage.
    stage.blocksPointer = false;
    auto& title = Kit::Label(stage, "name", "VELKOR", Kit::Span({0, 0.16f}, {1, 0.3f}), 96, true, HAlign::Center);
    title.style.color = Rgb(0x8EC5FF);
    auto& tagline = Kit::Label(stage, "tagline", "Capture the ball. Shoot it. Be the last ship flying.", Kit::Span({0, 0.3f}, {1, 0.36f}, {32, 0, 32, 0}),
                               style::kBody, false, HAlign::Center);
    tagline.style.color = style::kTextSecondary;
    tagline.style.wrap = true;
    // The six ships in a row, the game's cast.
    const CharacterId cast[] = {CharacterId::Bomber, CharacterId::Defender, CharacterId::Cruiser,
                                CharacterId::Fighter, CharacterId::Stealth, CharacterId::Jumper};
    for (int i = 0; i < 6; ++i) {
        auto& ship = stage.Add<Pictures::ShipPicture>("ship " + std::to_string(i), cast[i]);
        // Centres of six equal slices: ship 0 sits at 0.5 / 6 = 0.083 of the width and ship 5 at
        // 0.917.
        const float x = (float(i) + 0.5f) / 6.0f;
        ship.rect = {{x, 0.47f}, {x, 0.47f}, {0.5f, 0.5f}, {0, 0}, {96, 96}};
    }
    tapToStart = &stage.Add<Widget>("tap to start");
    tapToStart->rect = Kit::Span({0, 0.66f}, {1, 0.8f});
    // append, not +: g++ 12 with precompiled headers warns falsely (array-bounds) about + here.
    // The phone's sticks are the stored input type on a touch screen.
    const bool touch = engine::Preferences::Shared().GetInt("InputType", 0) == 1;
    startButton = &Kit::PrimaryButton(*tapToStart, "start", std::string(Glyphs::kPlay).append("  ").append(StartButtonText(touch)),
                                      RectTransform::At({0.5f, 0.5f}, {0, 0}, {touch ? 360.0f : 480.0f, 76}));
    startButton->label().fontSize = 30;
    startButton->onClick.Subscribe([this] { OnClickBG(); });
    version = &Kit::Label(root, "version", "", {{1, 1}, {1, 1}, {1, 1}, {-24, -16}, {300, 32}}, style::kLabel, false, HAlign::Right);
    version->style.color = style::kTextSecondary;

    // One builder for both panels. With later set, Update stands right of the centre line and
    // Later left of it, 12 units off on either side; without it Update is centred alone. The Show
    // methods find the button by the child name "update" to give it focus, so the name must match
    // theirs.
    auto updatePanel = [&](const char* name, const char* heading, const char* text, bool later) {
        auto& panel = Kit::Panel(root, name, RectTransform::At({0.5f, 0.5f}, {0, 0}, {600, 300}));
        Kit::Label(panel, "heading", heading, Kit::Span({0, 0}, {1, 0}, {24, 20, 24, -64}), style::kHeading, true, HAlign::Center);
        auto& body = Kit::Label(panel, "text", text, Kit::Span({0, 0}, {1, 1}, {32, 88, 32, 110}), style::kBody, false, HAlign::Center);
        body.style.wrap = true;
        auto& update = Kit::PrimaryButton(panel, "update", "Update", {{0.5f, 1}, {0.5f, 1}, {later ? 0.0f : 0.5f, 1}, {later ? 12.0f : 0.0f, -28}, {240, 64}});
        update.onClick.Subscribe([this] { OnClickUpdate(); });
        if (later) {
            auto& l = Kit::SecondaryButton(panel, "later", "Later", {{0.5f, 1}, {0.5f, 1}, {1, 1}, {-12, -28}, {240, 64}});
            l.onClick.Subscribe([this] { OnClickLater(); });
        }
        panel.active = false;
        return &panel;
    };
    optionalUpdate = updatePanel("optional update", "New version", "A newer version of Velkor is ready. Update now?", true);
    mandantoryUpdate = updatePanel("mandatory update", "Update needed", "This version is too old to play. Please update Velkor.", false);
}

// Keeps the flag and both controls in step. OnClickBG goes by the flag, so change it through here.
void IntroUI::SetTapUsable(bool usable) {
    tapUsable = usable;
    Kit::SetUsable(tapButtonArea, usable);
    Kit::SetUsable(startButton, usable);
}

void IntroUI::OnBootstrapInitialized() {
    Analytics::SetCurrentScreen("screen_loading");
    Analytics::LogFunnel("funnel_loading");
    CheckUpdate();
    // Logged once the check has picked a path, whichever it was, not when an update is done.
    Analytics::LogFunnel("funnel_update");
}

void IntroUI::CheckUpdate() {
    auto* updates = UpdateManager::Instance();
    // No UpdateManager counts as nothing to update, so the game can still be started.
    if (!updates || !updates->CanUpdate())
        OnReady();
    else if (updates->IsMandatoryUpdate())
        ShowMandatoryUpdate();
    else
        ShowOptionalUpdate();
}

void IntroUI::OnReady() {
    stage = Stage::Ready;
    Kit::SetShown(tapToStart, true);
    SetTapUsable(true);
    if (startButton && startButton->ui()) startButton->ui()->SetFocus(startButton, false);
}

void IntroUI::ShowMandatoryUpdate() {
    stage = Stage::MandatoryUpdate;
    Analytics::SetCurrentScreen("screen_version_check");
    Kit::SetShown(mandantoryUpdate, true);
    if (mandantoryUpdate && mandantoryUpdate->ui()) mandantoryUpdate->ui()->SetFocus(mandantoryUpdate->Find("update"), false);
}

void IntroUI::ShowOptionalUpdate() {
    stage = Stage::OptionalUpdate;
    Analytics::SetCurrentScreen("screen_version_check");
    Kit::SetShown(optionalUpdate, true);
    if (optionalUpdate && optionalUpdate->ui()) optionalUpdate->ui()->SetFocus(optionalUpdate->Find("update"), false);
}

void IntroUI::HideOptionalUpdate() { Kit::SetShown(optionalUpdate, false); }

std::string IntroUI::GetUpdateURL() {
    // Platforms other than "android" all get the iOS path.
    return std::string(kUpdateHost) + (UpdateManager::GetPlatform() == "android" ? "/update_android" : "/update_ios");
}

void IntroUI::OnClickUpdate() {
    // The panel stays up and stage does not change, so Update can be pressed again. Without an
    // openUrl hook the click does nothing.
    if (Hooks().openUrl) Hooks().openUrl(GetUpdateURL());
}

void IntroUI::OnClickLater() {
    HideOptionalUpdate();
    OnReady();
}

void IntroUI::OnClickBG() {
    // The background and the start button both land here. Taps are switched off before a scene is
    // loaded, so further presses stop at this test and don't load one twice.
    if (!tapUsable) return;
    SetTapUsable(false);
    stage = Stage::Leaving;
    PlaySfx("SFX_Click");
    auto* bootstrap = Bootstrap::Instance();
    auto* users = UserManager::Instance();
    auto* modes = GameModeManager::Instance();
    if (!bootstrap) return;
    if (users && users->NeedTutorial() && modes) {
        // The mode has to be current before CurrentModeSetting is read, as the scene name comes
        // from that setting; without one the enum's own name is used. With no GameModeManager, a
        // player who still needs the tutorial goes to the main menu instead.
        modes->SetCurrentMode(GameMode::Tutorial);
        auto s = modes->CurrentModeSetting();
        bootstrap->LoadScene(s ? s->scene.SceneName() : engine::EnumToString(GameMode::Tutorial), "");
    } else {
        bootstrap->LoadScene("NewMainMenu", "");
    }
}

std::string StartButtonText(bool touchScreen) { return touchScreen ? "TAP TO START" : "CLICK OR PRESS ENTER"; }

}  // namespace Velkor
