#pragma once

#include "engine/ui/button.h"
#include "engine/ui/state_switch.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "screens/dialogs/dialog_base.h"
#include "screens/dialogs/name_input_dialog.h"

#include <string>

namespace Velkor {

// The settings window: graphics quality, music, sound effects, vibration, the player's name and
// the terms and rating links. Its choices are stored preferences, applied again at start-up.
class SettingsUI : public DialogBase<bool, NoArgs, SettingsUI> {
public:
    static constexpr const char* GraphicQualityKey = "GraphicQuality";
    static constexpr const char* MuteMusicKey = "MuteMusic";
    static constexpr const char* MuteSfxKey = "MuteSfx";
    static constexpr const char* MuteVibrationKey = "MuteVibration";
    static constexpr const char* kPolicyUrl = "https://velkor.game/policy";

    engine::ui::Text* currentUserName = nullptr;
    engine::ui::Button* changeUserNameButton = nullptr;
    engine::ui::Button* okButton = nullptr;
    engine::ui::StateSwitch* graphicQualitySwitch = nullptr;
    engine::ui::Toggle* musicToggle = nullptr;
    engine::ui::Toggle* sfxToggle = nullptr;
    engine::ui::Toggle* vibrationToggle = nullptr;
    engine::ui::Text* version = nullptr;
    engine::ui::Widget* guideBadge = nullptr;

    // The state shown, kept for screens without widgets.
    std::string userName;
    bool changeNameUsable = false;
    int quality = 2;
    bool music = true, sfx = true, vibration = true;
    bool guideBadgeShown = false;
    bool vibrationShown = true, linksShown = true;
    engine::ui::Widget* vibrationRow = nullptr;
    engine::ui::Widget* linksRow = nullptr;

    // Reads the stored preferences and applies them (start-up).
    static void InitSettings();

    void OnClickOK();
    engine::Task<void> OnClickUserName();
    void OnGraphicQualitySwitchChanged(int level);
    void OnMusicToggle(bool on);
    void OnSfxToggle(bool on);
    void OnVibrationToggle(bool on);
    void OnClickTOS();
    void OnClickRateUs();
    void OnClickResetUserData() {}

protected:
    void OnAwake() override;
    engine::Task<bool> OnShow(NoArgs) override;
    void OnEscapeKeyPressed(EscapeKeyEvent& event) override;

private:
    void RefreshName();
    void ShowGuideBadge(bool shown);
};

}  // namespace Velkor
