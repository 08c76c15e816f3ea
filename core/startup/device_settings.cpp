/*
 * Copies the stored preferences into one process-wide settings object, which holds its defaults
 * until InitSettings runs.
 */
#include "core/startup/device_settings.h"

#include "engine/io/preferences.h"

#include <algorithm>

namespace Velkor {

DeviceSettings& DeviceSettings::Current() {
    static DeviceSettings settings;
    return settings;
}

void DeviceSettings::InitSettings() {
    auto& prefs = engine::Preferences::Shared();
    auto& s = Current();
    const int quality = prefs.GetInt("GraphicQuality", static_cast<int>(s.graphicQuality));
    // A stored number outside the enum moves to the nearest end before the cast: -3 becomes 0.
    s.graphicQuality = static_cast<GraphicQuality>(std::clamp(quality, 0, static_cast<int>(GraphicQuality::Max)));
    s.muteMusic = prefs.GetInt("MuteMusic", 0) != 0;
    s.muteSfx = prefs.GetInt("MuteSfx", 0) != 0;
    // The key holds the muted state, so 0 or no entry means vibration is on.
    s.vibrationEnabled = prefs.GetInt("MuteVibration", 0) == 0;
}

}  // namespace Velkor
