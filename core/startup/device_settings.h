#pragma once

#include "core/types/settings_enums.h"

namespace Velkor {

// The device-level settings, read from the stored preferences at start-up. The screens that
// change them, and the audio, quality and vibration systems that honour them, read them here.
struct DeviceSettings {
    GraphicQuality graphicQuality = GraphicQuality::High;
    bool muteMusic = false;
    bool muteSfx = false;
    bool vibrationEnabled = true;

    // Reads "GraphicQuality", "MuteMusic", "MuteSfx" and "MuteVibration" into Current().
    static void InitSettings();
    static DeviceSettings& Current();
};

}  // namespace Velkor
