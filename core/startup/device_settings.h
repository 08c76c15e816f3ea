#pragma once

#include "core/types/settings_enums.h"

namespace Velkor {

// The device-level settings, read from the stored preferences at start-up. The screens that
// change them, and the audio, quality and vibration systems that honour them, read them here.
struct DeviceSettings {
    GraphicQuality graphicQuality = GraphicQuality::High;
    bool muteMusic = false;  // the music's volume is 0
    bool muteSfx = false;    // the effects' volume is 0
    bool vibrationEnabled = true;
    int musicVolume = 100;  // percent, 0 to 100
    int sfxVolume = 100;    // percent, 0 to 100
    // Team colours told apart without red against green, and team marks drawn as shapes.
    bool colorBlindAid = false;
    bool fullscreen = false;
    int windowSize = 0;  // an index into kWindowSizes

    // The window sizes offered, landscape; a portrait screen takes them turned.
    static constexpr int kWindowSizes[][2] = {{1280, 720}, {1600, 900}, {1920, 1080}};
    static constexpr int kWindowSizeCount = 3;

    // Reads "GraphicQuality", "MuteMusic", "MuteSfx", "MuteVibration", "MusicVolume", "SfxVolume",
    // "ColorBlindAid", "Fullscreen" and "WindowSize" into Current(). A volume never stored follows
    // its older mute: a muted one starts at 0.
    static void InitSettings();
    // The current application's; with none running, one kept for code outside any.
    static DeviceSettings& Current();
};

}  // namespace Velkor
