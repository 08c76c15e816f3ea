#pragma once

#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/state_switch.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "screens/dialogs/dialog_base.h"
#include "screens/dialogs/name_input_dialog.h"

#include <string>

namespace Velkor {

// The settings window: the player's name, graphics quality, the music's and the effects' volumes,
// vibration, the colour-blind aid, the window, the way to the controls and the terms and rating
// links. Its choices are stored preferences, applied again at start-up.
class SettingsUI : public DialogBase<bool, NoArgs, SettingsUI> {
public:
    static constexpr const char* GraphicQualityKey = "GraphicQuality";
    static constexpr const char* MuteMusicKey = "MuteMusic";
    static constexpr const char* MuteSfxKey = "MuteSfx";
    static constexpr const char* MuteVibrationKey = "MuteVibration";
    static constexpr const char* MusicVolumeKey = "MusicVolume";  // percent
    static constexpr const char* SfxVolumeKey = "SfxVolume";      // percent
    static constexpr const char* ColorBlindAidKey = "ColorBlindAid";
    static constexpr const char* FullscreenKey = "Fullscreen";
    static constexpr const char* WindowSizeKey = "WindowSize";
    static constexpr const char* kPolicyUrl = "https://velkor.game/policy";

    engine::ui::Text* currentUserName = nullptr;
    engine::ui::Button* changeUserNameButton = nullptr;
    engine::ui::Button* okButton = nullptr;
    engine::ui::StateSwitch* graphicQualitySwitch = nullptr;
    engine::ui::Slider* musicSlider = nullptr;
    engine::ui::Slider* sfxSlider = nullptr;
    engine::ui::Toggle* vibrationToggle = nullptr;
    engine::ui::Toggle* colorBlindToggle = nullptr;
    // The window's sizes, then fullscreen as the last segment.
    engine::ui::StateSwitch* windowSwitch = nullptr;
    engine::ui::Button* controlsButton = nullptr;
    engine::ui::Text* version = nullptr;
    engine::ui::Widget* guideBadge = nullptr;

    // The state shown, kept for screens without widgets.
    std::string userName;
    bool changeNameUsable = false;
    int quality = 2;
    int musicVolume = 100, sfxVolume = 100;
    bool vibration = true, colorBlindAid = false;
    int windowChoice = 0;
    bool guideBadgeShown = false;
    bool vibrationShown = true, linksShown = true, windowShown = false;
    engine::ui::Widget* vibrationRow = nullptr;
    engine::ui::Widget* windowRow = nullptr;
    engine::ui::Widget* linksRow = nullptr;

    // Reads the stored preferences and applies them (start-up).
    static void InitSettings();

    void OnClickOK();
    engine::Task<void> OnClickUserName();
    void OnGraphicQualitySwitchChanged(int level);
    void OnMusicVolume(int percent);
    void OnSfxVolume(int percent);
    void OnVibrationToggle(bool on);
    void OnColorBlindToggle(bool on);
    // 0 to the last size: windowed at that size; one past it: fullscreen.
    void OnWindowChoice(int choice);
    void OnClickControls();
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
    // Stacks the shown rows from the top, so a hidden one leaves no gap, and fits the window to them.
    void ArrangeRows();

    std::vector<engine::ui::Widget*> rows_;
    engine::ui::Text* musicValue_ = nullptr;
    engine::ui::Text* sfxValue_ = nullptr;
};

}  // namespace Velkor
