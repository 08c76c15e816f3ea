#pragma once

#include "core/types/input_type.h"
#include "engine/audio/sound_player.h"

#include <functional>
#include <string>

namespace Velkor {

// What the screens need of the program around them: its sound, vibration, graphics quality, a
// browser and a clean way to quit. The program binds them once; a headless run leaves them empty.
struct ScreenHooks {
    engine::SoundPlayer* sound = nullptr;
    std::function<void(bool enabled)> vibration;
    std::function<void(int level)> graphicQuality;
    std::function<void(const std::string& url)> openUrl;
    std::function<void()> quit;  // saves and ends the program
    // Whether anything can rumble now (a controller is connected); none: the device itself can.
    std::function<bool()> canRumble;
    // A desktop has no store page to rate nor a terms page of its own: those links are not shown.
    bool desktop = false;
    // Windowed or fullscreen, and the windowed size (an index into DeviceSettings::kWindowSizes);
    // none where the program's window is not the game's to change (a phone, a screenshot).
    std::function<void(bool fullscreen, int sizeIndex)> window;
    // The input type chosen in the controls, for the matches to come.
    std::function<void(InputType type)> inputType;
};

// The current application's hooks.
ScreenHooks& Hooks();
void BindScreenHooks(ScreenHooks hooks);
// Applies the stored device settings (volumes, vibration, quality, window) to the bound hooks.
void ApplyDeviceSettings();
// Plays an interface clip through the bound sound player, if any.
void PlaySfx(const std::string& clip);

}  // namespace Velkor
