#include "screens/dialogs/settings_ui.h"

#include "core/analytics/analytics.h"
#include "core/startup/device_settings.h"
#include "core/util/application_info.h"
#include "engine/io/preferences.h"
#include "profile/user/user_manager.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"
#include "services/device/review.h"
#include "services/device/vibrator.h"

namespace Velkor {

using namespace engine::ui;

namespace {

engine::ui::Widget& Row(Widget& window, const std::string& name, const std::string& label, float y) {
    auto& row = window.Add<Widget>(name);
    row.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, y}, {-64, 56}};
    Kit::Label(row, "label", label, Kit::Span({0, 0}, {1, 1}, {0, 0, 200, 0}));
    return row;
}

void StoreFlag(const char* key, bool mute) { engine::Preferences::Shared().SetInt(key, mute ? 1 : 0); }

}  // namespace

void SettingsUI::InitSettings() {
    DeviceSettings::InitSettings();
    ApplyDeviceSettings();
}

void SettingsUI::OnAwake() {
    auto* window = frame.BuildFrame(layerWidget_, {620, 660});
    if (!window) return;
    Kit::Label(*window, "title", std::string(Glyphs::kCog) + "  Settings", Kit::Span({0, 0}, {1, 0}, {32, 20, 32, -68}),
               style::kHeading, true, HAlign::Center);
    auto& name = Row(*window, "name row", std::string(Glyphs::kUser) + "  Pilot", 96);
    currentUserName = &Kit::Label(name, "name", "", Kit::Span({0, 0}, {1, 1}, {120, 0, 176, 0}), style::kBody, true);
    changeUserNameButton = &Kit::SecondaryButton(name, "change name", "Change", RectTransform::At({1, 0.5f}, {0, 0}, {160, 52}));
    changeUserNameButton->onClick.Subscribe([this] { (void)OnClickUserName(); });
    guideBadge = &Kit::GuideBadge(*changeUserNameButton);

    auto& q = Row(*window, "quality row", "Graphics", 168);
    graphicQualitySwitch = &q.Add<StateSwitch>("quality", std::vector<std::string>{"Low", "Medium", "High"});
    graphicQualitySwitch->rect = RectTransform::At({1, 0.5f}, {0, 0}, {330, 48});
    graphicQualitySwitch->onValueChanged.Subscribe([this](int level) { OnGraphicQualitySwitchChanged(level); });
    auto toggleRow = [&](const std::string& rowName, const std::string& label, float y, Toggle*& toggle, void (SettingsUI::*handler)(bool)) {
        auto& row = Row(*window, rowName, label, y);
        toggle = &row.Add<Toggle>(rowName + " toggle", true);
        toggle->rect = RectTransform::At({1, 0.5f}, {0, 0}, {84, 44});
        toggle->onValueChanged.Subscribe([this, handler](bool on) { (this->*handler)(on); });
    };
    toggleRow("music", std::string(Glyphs::kHeadphones) + "  Music", 240, musicToggle, &SettingsUI::OnMusicToggle);
    // append, not +: g++ 12 with precompiled headers warns falsely (array-bounds) about + here.
    toggleRow("sound effects", std::string(Glyphs::kVolume).append("  Sound effects"), 312, sfxToggle, &SettingsUI::OnSfxToggle);
    toggleRow("vibration", std::string(Glyphs::kMobile) + "  Vibration", 384, vibrationToggle, &SettingsUI::OnVibrationToggle);
    vibrationRow = window->Find("vibration");

    auto& links = window->Add<Widget>("links");
    linksRow = &links;
    links.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 464}, {-64, 56}};
    auto& terms = Kit::SecondaryButton(links, "terms", std::string(Glyphs::kFileText) + "  Terms", Kit::Span({0, 0}, {0.5f, 1}, {0, 0, 8, 0}));
    terms.onClick.Subscribe([this] { OnClickTOS(); });
    auto& rate = Kit::SecondaryButton(links, "rate", std::string(Glyphs::kThumbsUp) + "  Rate us", Kit::Span({0.5f, 0}, {1, 1}, {8, 0, 0, 0}));
    rate.onClick.Subscribe([this] { OnClickRateUs(); });

    okButton = &Kit::PrimaryButton(*window, "ok", "OK", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -56}, {280, 64}});
    okButton->onClick.Subscribe([this] { OnClickOK(); });
    version = &Kit::Label(*window, "version", std::string("v") + ApplicationVersion(), {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -14}, {400, 32}},
                          style::kLabel, false, HAlign::Center);
    version->style.color = style::kTextSecondary;
    firstFocus = okButton;
}

engine::Task<bool> SettingsUI::OnShow(NoArgs) {
    Analytics::SetCurrentScreen("screen_setting");
    RefreshName();
    Kit::SetUsable(okButton, true);
    auto& prefs = engine::Preferences::Shared();
    const int stored = prefs.GetInt(GraphicQualityKey, static_cast<int>(DeviceSettings::Current().graphicQuality));
    if (stored >= 0 && stored <= 2) quality = stored;
    if (graphicQualitySwitch) graphicQualitySwitch->SetIndex(quality, false);
    music = prefs.GetInt(MuteMusicKey, 0) == 0;
    sfx = prefs.GetInt(MuteSfxKey, 0) == 0;
    vibration = prefs.GetInt(MuteVibrationKey, 0) == 0;
    if (musicToggle) musicToggle->SetIsOn(music, false);
    if (sfxToggle) sfxToggle->SetIsOn(sfx, false);
    if (vibrationToggle) vibrationToggle->SetIsOn(vibration, false);
    // Only where something can rumble, and no links a desktop can't follow.
    vibrationShown = !Hooks().canRumble || Hooks().canRumble();
    linksShown = !Hooks().desktop;
    Kit::SetShown(vibrationRow, vibrationShown);
    Kit::SetShown(linksRow, linksShown);
    ShowGuideBadge(false);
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
    const auto& user = users ? users->CurrentUser() : std::nullopt;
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
    auto self = engine::Ref<SettingsUI>(this);
    try {
        co_await dialog->Show();
    } catch (const engine::TaskCancelled&) {
    }
    if (!self) co_return;
    RefreshName();
    if (auto* users = UserManager::Instance(); users && users->GetGuideStep() == UserGuideStep::ProfileName) {
        ShowGuideBadge(false);
        users->SetNextGuideStep();
    }
}

void SettingsUI::OnClickOK() {
    if (!showing()) return;
    PlaySfx("SFX_Click");
    Kit::SetUsable(okButton, false);
    if (auto* users = UserManager::Instance()) (void)users->SaveUserDataAsync();
    Close(true);
}

void SettingsUI::OnEscapeKeyPressed(EscapeKeyEvent& event) {
    if (event.Take()) OnClickOK();
}

void SettingsUI::OnGraphicQualitySwitchChanged(int level) {
    quality = level;
    DeviceSettings::Current().graphicQuality = static_cast<GraphicQuality>(level);
    engine::Preferences::Shared().SetInt(GraphicQualityKey, level);
    if (Hooks().graphicQuality) Hooks().graphicQuality(level);
}

void SettingsUI::OnMusicToggle(bool on) {
    music = on;
    DeviceSettings::Current().muteMusic = !on;
    if (Hooks().sound) Hooks().sound->SetMusicMuted(!on);
    StoreFlag(MuteMusicKey, !on);
}

void SettingsUI::OnSfxToggle(bool on) {
    sfx = on;
    DeviceSettings::Current().muteSfx = !on;
    if (Hooks().sound) Hooks().sound->SetSfxMuted(!on);
    StoreFlag(MuteSfxKey, !on);
}

void SettingsUI::OnVibrationToggle(bool on) {
    vibration = on;
    DeviceSettings::Current().vibrationEnabled = on;
    Zorv::Vibrator::Instance().enable = on;
    if (Hooks().vibration) Hooks().vibration(on);
    StoreFlag(MuteVibrationKey, !on);
}

void SettingsUI::OnClickTOS() {
    if (Hooks().openUrl) Hooks().openUrl(kPolicyUrl);
}

void SettingsUI::OnClickRateUs() {
    if (Hooks().openUrl) Hooks().openUrl(std::string(Zorv::Review::kStorePage) + std::string(Zorv::Review::kAppId));
}

}  // namespace Velkor
