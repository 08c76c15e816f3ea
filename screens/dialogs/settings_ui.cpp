/*
 * Shows the player's settings and puts a change into effect as it is made. OnAwake builds the rows
 * into rows_ and ties the controls to their handlers; OnShow copies device settings and
 * preferences into the members and widgets, decides which rows to show and has ArrangeRows stack
 * them. A setting's handler then updates the member, the running device settings and the stored
 * preference, and for some settings calls a hook. That leaves OK with only the user's data to
 * save, and closing the window undoes nothing.
 */
#include "screens/dialogs/settings_ui.h"

#include "core/analytics/analytics.h"
#include "core/startup/device_settings.h"
#include "core/util/application_info.h"
#include "engine/io/preferences.h"
#include "profile/user/user_manager.h"
#include "screens/dialogs/controls_ui.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"
#include "services/device/review.h"
#include "services/device/vibrator.h"

#include <algorithm>
#include <cmath>

namespace Velkor {

using namespace engine::ui;

namespace {

constexpr float kTop = 80.0f;  // the first row, under the title
constexpr float kRowStride = 60.0f;
constexpr float kBottom = 126.0f;  // OK and the version under the last row

// Every row starts at the same height, kTop; ArrangeRows gives it its real place, so a row that is
// not added to rows_ would lie over the first one.
engine::ui::Widget& Row(Widget& window, const std::string& name, const std::string& label) {
    auto& row = window.Add<Widget>(name);
    row.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, kTop}, {-64, 52}};
    Kit::Label(row, "label", label, Kit::Span({0, 0}, {1, 1}, {0, 0, 200, 0}));
    return row;
}

// Stores a bool as 1 or 0. The colour-blind aid uses it as well, and there 1 means on, whereas for
// the mute keys 1 means silent or still.
void StoreFlag(const char* key, bool mute) { engine::Preferences::Shared().SetInt(key, mute ? 1 : 0); }

// Uses the second number of the size, so a size ending in 720 reads "720p". The index must be
// below kWindowSizeCount.
std::string WindowLabel(int i) { return std::to_string(DeviceSettings::kWindowSizes[i][1]) + "p"; }

}  // namespace

void SettingsUI::InitSettings() {
    DeviceSettings::InitSettings();
    ApplyDeviceSettings();
}

void SettingsUI::OnAwake() {
    auto* window = frame.BuildFrame(layerWidget_, {620, 660});
    if (!window) return;
    Kit::Label(*window, "title", std::string(Glyphs::kCog) + "  Settings", Kit::Span({0, 0}, {1, 0}, {32, 16, 32, -64}),
               style::kHeading, true, HAlign::Center);
    auto& name = Row(*window, "name row", std::string(Glyphs::kUser) + "  Pilot");
    currentUserName = &Kit::Label(name, "name", "", Kit::Span({0, 0}, {1, 1}, {120, 0, 176, 0}), style::kBody, true);
    changeUserNameButton = &Kit::SecondaryButton(name, "change name", "Change", RectTransform::At({1, 0.5f}, {0, 0}, {160, 48}));
    changeUserNameButton->onClick.Subscribe([this] { (void)OnClickUserName(); });
    guideBadge = &Kit::GuideBadge(*changeUserNameButton);
    // The order of these push_back calls is the order of the rows on the screen, from the top
    // down.
    rows_.push_back(&name);

    auto& q = Row(*window, "quality row", "Graphics");
    graphicQualitySwitch = &q.Add<StateSwitch>("quality", std::vector<std::string>{"Low", "Medium", "High"});
    graphicQualitySwitch->rect = RectTransform::At({1, 0.5f}, {0, 0}, {330, 46});
    graphicQualitySwitch->onValueChanged.Subscribe([this](int level) { OnGraphicQualitySwitchChanged(level); });
    rows_.push_back(&q);

    // The slider and value parameters are references to the member pointers, so calling this fills
    // in the members. The handler is captured by value because the subscription outlives the call.
    auto sliderRow = [&](const std::string& rowName, const std::string& label, Slider*& slider, Text*& value, void (SettingsUI::*handler)(int)) {
        auto& row = Row(*window, rowName, label);
        slider = &row.Add<Slider>(rowName + " slider");
        slider->rect = RectTransform::At({1, 0.5f}, {-64, 0}, {266, 40});
        slider->minValue = 0.0f;
        slider->maxValue = 100.0f;
        slider->wholeNumbers = true;
        slider->step = 10.0f;
        slider->SetValue(100.0f, false);
        value = &Kit::Label(row, rowName + " value", "100", RectTransform::At({1, 0.5f}, {0, 0}, {56, 40}), style::kLabel, true, HAlign::Right);
        // Rounds before the cast, which would otherwise cut 69.99 down to 69.
        slider->onValueChanged.Subscribe([this, handler](float v) { (this->*handler)(static_cast<int>(std::lround(v))); });
        rows_.push_back(&row);
    };
    sliderRow("music", std::string(Glyphs::kHeadphones) + "  Music", musicSlider, musicValue_, &SettingsUI::OnMusicVolume);
    // append, not +: g++ 12 with precompiled headers warns falsely (array-bounds) about + here.
    sliderRow("sound effects", std::string(Glyphs::kVolume).append("  Effects"), sfxSlider, sfxValue_, &SettingsUI::OnSfxVolume);

    // Returns the row so that the caller can keep it for hiding later, as is done for vibration.
    auto toggleRow = [&](const std::string& rowName, const std::string& label, Toggle*& toggle, void (SettingsUI::*handler)(bool)) -> Widget& {
        auto& row = Row(*window, rowName, label);
        toggle = &row.Add<Toggle>(rowName + " toggle", true);
        toggle->rect = RectTransform::At({1, 0.5f}, {0, 0}, {84, 44});
        toggle->onValueChanged.Subscribe([this, handler](bool on) { (this->*handler)(on); });
        rows_.push_back(&row);
        return row;
    };
    vibrationRow = &toggleRow("vibration", std::string(Glyphs::kMobile) + "  Vibration", vibrationToggle, &SettingsUI::OnVibrationToggle);
    (void)toggleRow("colour aid", std::string(Glyphs::kEye).append("  Colour-blind aid"), colorBlindToggle, &SettingsUI::OnColorBlindToggle);
    colorBlindToggle->SetIsOn(false, false);

    auto& w = Row(*window, "window row", "Window");
    windowRow = &w;
    std::vector<std::string> choices;
    for (int i = 0; i < DeviceSettings::kWindowSizeCount; ++i) choices.push_back(WindowLabel(i));
    // Comes after all the sizes, so its index equals kWindowSizeCount, the value OnWindowChoice
    // takes for fullscreen. With three sizes they are 0 to 2 and "Full" is 3.
    choices.push_back("Full");
    windowSwitch = &w.Add<StateSwitch>("window", choices);
    windowSwitch->rect = RectTransform::At({1, 0.5f}, {0, 0}, {356, 46});
    windowSwitch->onValueChanged.Subscribe([this](int choice) { OnWindowChoice(choice); });
    rows_.push_back(&w);

    auto& links = window->Add<Widget>("buttons");
    links.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, kTop}, {-64, 52}};
    rows_.push_back(&links);
    controlsButton = &Kit::SecondaryButton(links, "controls", std::string(Glyphs::kKeyboard) + "  Controls", Kit::Span({0, 0}, {1, 1}));
    controlsButton->onClick.Subscribe([this] { OnClickControls(); });
    // The links have a container of their own inside the row, so they can be hidden while the
    // controls button beside them stays.
    auto& linkButtons = links.Add<Widget>("links");
    // Starts at 0.4 of the width, where ArrangeRows ends the controls button when the links are
    // shown; change both together.
    linkButtons.rect = Kit::Span({0.4f, 0}, {1, 1}, {8, 0, 0, 0});
    linksRow = &linkButtons;
    auto& terms = Kit::SecondaryButton(linkButtons, "terms", std::string(Glyphs::kFileText) + "  Terms", Kit::Span({0, 0}, {0.5f, 1}, {0, 0, 4, 0}));
    terms.onClick.Subscribe([this] { OnClickTOS(); });
    auto& rate = Kit::SecondaryButton(linkButtons, "rate", std::string(Glyphs::kThumbsUp) + "  Rate us", Kit::Span({0.5f, 0}, {1, 1}, {4, 0, 0, 0}));
    rate.onClick.Subscribe([this] { OnClickRateUs(); });

    okButton = &Kit::PrimaryButton(*window, "ok", "OK", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {280, 60}});
    okButton->onClick.Subscribe([this] { OnClickOK(); });
    version = &Kit::Label(*window, "version", std::string("v") + ApplicationVersion(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -12}, {400, 30}},
                          style::kLabel, false, HAlign::Center);
    version->style.color = style::kTextSecondary;
    firstFocus = okButton;
    // Needs rows_ complete and controlsButton set, so it comes last.
    ArrangeRows();
}

// Each active row moves y down by one stride, and the final y sets the window's height. With all
// eight rows y ends at 80 + 8 * 60 = 560 and the window is 686 high; with one hidden it is 626.
void SettingsUI::ArrangeRows() {
    float y = kTop;
    for (Widget* row : rows_)
        if (row->active) {
            row->rect.anchoredPosition.y = y;
            y += kRowStride;
        }
    // The controls button takes the whole row where there are no links beside it.
    if (controlsButton) controlsButton->rect = Kit::Span({0, 0}, {linksShown ? 0.4f : 1.0f, 1}, {0, 0, linksShown ? 8.0f : 0.0f, 0});
    if (auto* w = window()) w->rect.sizeDelta.y = y + kBottom;
}

engine::Task<bool> SettingsUI::OnShow(NoArgs) {
    Analytics::SetCurrentScreen("screen_setting");
    RefreshName();
    Kit::SetUsable(okButton, true);
    auto& prefs = engine::Preferences::Shared();
    const int stored = prefs.GetInt(GraphicQualityKey, static_cast<int>(DeviceSettings::Current().graphicQuality));
    // A stored value outside the switch's three levels is ignored and quality keeps what it had,
    // which is 2 on a new object.
    if (stored >= 0 && stored <= 2) quality = stored;
    if (graphicQualitySwitch) graphicQualitySwitch->SetIndex(quality, false);
    const auto& device = DeviceSettings::Current();
    musicVolume = device.musicVolume;
    sfxVolume = device.sfxVolume;
    // The key stores the mute, so a missing entry or 0 means vibration is on.
    vibration = prefs.GetInt(MuteVibrationKey, 0) == 0;
    colorBlindAid = device.colorBlindAid;
    // Fullscreen is the choice one past the last size; otherwise the choice is the size's own
    // index.
    windowChoice = device.fullscreen ? DeviceSettings::kWindowSizeCount : device.windowSize;
    if (musicSlider) musicSlider->SetValue(float(musicVolume), false);
    if (sfxSlider) sfxSlider->SetValue(float(sfxVolume), false);
    Kit::SetText(musicValue_, std::to_string(musicVolume));
    Kit::SetText(sfxValue_, std::to_string(sfxVolume));
    if (vibrationToggle) vibrationToggle->SetIsOn(vibration, false);
    if (colorBlindToggle) colorBlindToggle->SetIsOn(colorBlindAid, false);
    if (windowSwitch) windowSwitch->SetIndex(windowChoice, false);
    // Only where something can rumble, no links a desktop can't follow, and the window's choices
    // only where the window is the game's.
    vibrationShown = !Hooks().canRumble || Hooks().canRumble();
    linksShown = !Hooks().desktop;
    windowShown = static_cast<bool>(Hooks().window);
    Kit::SetShown(vibrationRow, vibrationShown);
    Kit::SetShown(linksRow, linksShown);
    Kit::SetShown(windowRow, windowShown);
    // Reads linksShown and the rows' active state, so it must run after the visibility has been
    // decided above.
    ArrangeRows();
    ShowGuideBadge(false);
    // While the guide is at the name step, a player who already has a name is moved on at once;
    // one without gets the badge on the change button.
    if (auto* users = UserManager::Instance(); users && users->GetGuideStep() == UserGuideStep::ProfileName) {
        if (users->CurrentUser() && users->CurrentUser()->HasName())
            users->SetNextGuideStep();
        else
            ShowGuideBadge(true);
    }
    co_return true;
}

void SettingsUI::RefreshName() {
    auto* users = UserManager::Instance();
    // The conditional makes a temporary optional, which the const reference keeps alive until the
    // function ends.
    const auto& user = users ? users->CurrentUser() : std::nullopt;
    // Without a user the row reads "Captain", and the line below leaves the change button
    // unusable.
    userName = user ? user->GetDisplayName() : "Captain";
    // A name can be chosen once here.
    changeNameUsable = user && !user->HasName();
    Kit::SetText(currentUserName, userName);
    Kit::SetUsable(changeUserNameButton, changeNameUsable);
}

void SettingsUI::ShowGuideBadge(bool shown) {
    guideBadgeShown = shown;
    Kit::SetShown(guideBadge, shown);
}

engine::Task<void> SettingsUI::OnClickUserName() {
    auto* dialog = NameInputDialog::Instance();
    if (!dialog || !changeNameUsable) co_return;
    // The window may be gone by the time the name dialog ends, so this reference is tested after
    // the wait, before any member is touched.
    auto self = engine::Ref<SettingsUI>(this);
    try {
        // A cancelled wait is swallowed and handled like a dialog that closed: the name is read
        // again either way.
        co_await dialog->Show();
    } catch (const engine::TaskCancelled&) {
    }
    if (!self) co_return;
    RefreshName();
    // The dialog's answer is not looked at, so the guide moves on from this step even when the
    // player cancelled. The step is read again because it may have changed during the wait.
    if (auto* users = UserManager::Instance(); users && users->GetGuideStep() == UserGuideStep::ProfileName) {
        ShowGuideBadge(false);
        users->SetNextGuideStep();
    }
}

void SettingsUI::OnClickOK() {
    if (!showing()) return;
    PlaySfx("SFX_Click");
    Kit::SetUsable(okButton, false);
    // The save is started but not awaited, so Close does not depend on its outcome.
    if (auto* users = UserManager::Instance()) (void)users->SaveUserDataAsync();
    Close(true);
}

void SettingsUI::OnEscapeKeyPressed(EscapeKeyEvent& event) {
    // The back key does the same as OK, since the changes have already been applied and stored.
    if (event.Take()) OnClickOK();
}

// The switch's index is cast straight to GraphicQuality, so the order of the labels in OnAwake
// must match the enum's values.
void SettingsUI::OnGraphicQualitySwitchChanged(int level) {
    quality = level;
    DeviceSettings::Current().graphicQuality = static_cast<GraphicQuality>(level);
    engine::Preferences::Shared().SetInt(GraphicQualityKey, level);
    if (Hooks().graphicQuality) Hooks().graphicQuality(level);
}

void SettingsUI::OnMusicVolume(int percent) {
    musicVolume = std::clamp(percent, 0, 100);
    auto& device = DeviceSettings::Current();
    device.musicVolume = musicVolume;
    // Zero also counts as muted, and any higher volume lifts the mute, so the two stored keys
    // agree. A value of 35 sends 0.35 to the sound and stores 35 with mute 0; 120 is clamped to
    // 100.
    device.muteMusic = musicVolume == 0;
    if (auto* sound = Hooks().sound) {
        sound->SetMusicVolume(float(musicVolume) / 100.0f);
        sound->SetMusicMuted(device.muteMusic);
    }
    Kit::SetText(musicValue_, std::to_string(musicVolume));
    engine::Preferences::Shared().SetInt(MusicVolumeKey, musicVolume);
    StoreFlag(MuteMusicKey, device.muteMusic);
}

// Follows the same steps as OnMusicVolume with the effects' own keys.
void SettingsUI::OnSfxVolume(int percent) {
    sfxVolume = std::clamp(percent, 0, 100);
    auto& device = DeviceSettings::Current();
    device.sfxVolume = sfxVolume;
    device.muteSfx = sfxVolume == 0;
    if (auto* sound = Hooks().sound) {
        sound->SetSfxVolume(float(sfxVolume) / 100.0f);
        sound->SetSfxMuted(device.muteSfx);
    }
    Kit::SetText(sfxValue_, std::to_string(sfxVolume));
    engine::Preferences::Shared().SetInt(SfxVolumeKey, sfxVolume);
    StoreFlag(MuteSfxKey, device.muteSfx);
    PlaySfx("SFX_Click");  // so the new loudness is heard at once
}

void SettingsUI::OnColorBlindToggle(bool on) {
    colorBlindAid = on;
    DeviceSettings::Current().colorBlindAid = on;
    StoreFlag(ColorBlindAidKey, on);
}

void SettingsUI::OnWindowChoice(int choice) {
    windowChoice = std::clamp(choice, 0, DeviceSettings::kWindowSizeCount);
    auto& device = DeviceSettings::Current();
    device.fullscreen = windowChoice == DeviceSettings::kWindowSizeCount;
    // Fullscreen leaves the window size alone, so the last one is remembered: size 1 followed by
    // "Full" stores fullscreen 1 and size 1.
    if (!device.fullscreen) device.windowSize = windowChoice;
    auto& prefs = engine::Preferences::Shared();
    prefs.SetInt(FullscreenKey, device.fullscreen ? 1 : 0);
    prefs.SetInt(WindowSizeKey, device.windowSize);
    if (Hooks().window) Hooks().window(device.fullscreen, device.windowSize);
}

void SettingsUI::OnClickControls() {
    // Opens the controls without waiting for them and without closing this window.
    if (auto* controls = ControlsUI::Instance()) (void)controls->Show();
}

void SettingsUI::OnVibrationToggle(bool on) {
    vibration = on;
    DeviceSettings::Current().vibrationEnabled = on;
    Zorv::Vibrator::Instance().enable = on;
    if (Hooks().vibration) Hooks().vibration(on);
    // Stored inverted, as a mute: on writes 0, which OnShow reads back as on.
    StoreFlag(MuteVibrationKey, !on);
}

void SettingsUI::OnClickTOS() {
    // Without an openUrl hook the click does nothing.
    if (Hooks().openUrl) Hooks().openUrl(kPolicyUrl);
}

void SettingsUI::OnClickRateUs() {
    if (Hooks().openUrl) Hooks().openUrl(std::string(Zorv::Review::kStorePage) + std::string(Zorv::Review::kAppId));
}

}  // namespace Velkor
