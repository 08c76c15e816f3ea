#include "core/startup/device_settings.h"

#include "engine/io/preferences.h"
#include "engine/loop/app_local.h"

#include <algorithm>

namespace Velkor {

// Each application has the settings of its own device, as it has its own preferences: a server's
// rooms start up side by side on their threads.
DeviceSettings& DeviceSettings::Current() {
    static const engine::AppLocal<DeviceSettings> perApplication;
    static DeviceSettings outside;  // for code that runs with no application
    auto* settings = perApplication.Find();
    return settings ? *settings : outside;
}

void DeviceSettings::InitSettings() {
    auto& prefs = engine::Preferences::Shared();
    auto& s = Current();
    const int quality = prefs.GetInt("GraphicQuality", static_cast<int>(s.graphicQuality));
    s.graphicQuality = static_cast<GraphicQuality>(std::clamp(quality, 0, static_cast<int>(GraphicQuality::Max)));
    const auto volume = [&](const char* key, const char* muteKey) {
        return std::clamp(prefs.GetInt(key, prefs.GetInt(muteKey, 0) != 0 ? 0 : 100), 0, 100);
    };
    s.musicVolume = volume("MusicVolume", "MuteMusic");
    s.sfxVolume = volume("SfxVolume", "MuteSfx");
    s.muteMusic = s.musicVolume == 0;
    s.muteSfx = s.sfxVolume == 0;
    s.vibrationEnabled = prefs.GetInt("MuteVibration", 0) == 0;
    s.colorBlindAid = prefs.GetInt("ColorBlindAid", 0) != 0;
    s.fullscreen = prefs.GetInt("Fullscreen", 0) != 0;
    s.windowSize = std::clamp(prefs.GetInt("WindowSize", 0), 0, kWindowSizeCount - 1);
}

}  // namespace Velkor
