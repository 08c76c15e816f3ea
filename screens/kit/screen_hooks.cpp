/*
 * Holds the current application's hooks and pushes the stored device settings through them.
 * Binding replaces the hooks and applies the settings at once, so the new sound player and window
 * start out as stored; hooks left empty are skipped.
 */
#include "screens/kit/screen_hooks.h"

#include "core/startup/device_settings.h"
#include "engine/loop/app_local.h"
#include "services/device/vibrator.h"

namespace Velkor {
namespace {
engine::AppLocal<ScreenHooks> hooks;
ScreenHooks none;
}  // namespace

// Returns a reference in every case, using the shared fallback when the application has no hooks
// yet.
ScreenHooks& Hooks() {
    auto* h = hooks.Find();
    return h ? *h : none;
}

void BindScreenHooks(ScreenHooks bound) {
    Hooks() = std::move(bound);
    ApplyDeviceSettings();
}

void ApplyDeviceSettings() {
    const auto& s = DeviceSettings::Current();
    auto& h = Hooks();
    if (h.sound) {
        // Volumes are stored in percent: 70 becomes 0.7.
        h.sound->SetMusicVolume(float(s.musicVolume) / 100.0f);
        h.sound->SetSfxVolume(float(s.sfxVolume) / 100.0f);
        h.sound->SetMusicMuted(s.muteMusic);
        h.sound->SetSfxMuted(s.muteSfx);
    }
    if (h.window) h.window(s.fullscreen, s.windowSize);
    if (h.graphicQuality) h.graphicQuality(static_cast<int>(s.graphicQuality));
    Zorv::Vibrator::Instance().Init();
    Zorv::Vibrator::Instance().enable = s.vibrationEnabled;
    if (h.vibration) h.vibration(s.vibrationEnabled);
}

void PlaySfx(const std::string& clip) {
    if (auto* sound = Hooks().sound) sound->Play(clip);
}

}  // namespace Velkor
