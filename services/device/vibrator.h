#pragma once

#include "services/device/pure_singleton.h"

#include <cstdint>
#include <functional>

namespace Velkor::Zorv {

// Short vibrations on match events. On the desktop they go to a game controller's rumble, where
// one is connected; there is no vibrator in a desktop itself, and no amplitude-less fallback for
// old devices.
class Vibrator : public PureSingleton<Vibrator> {
public:
    // What reaches the device: the length, and the strength from 0 to 255.
    struct Pulse {
        std::int64_t milliseconds = 0;
        int amplitude = 0;
    };
    // The program's rumble: true when something rumbled. None: no device to vibrate.
    using Device = std::function<bool(const Pulse&)>;

    bool enable = true;  // the player's switch

    void Init() {}
    void SetDevice(Device device) { device_ = std::move(device); }
    bool HasVibrator() const { return static_cast<bool>(device_); }
    void VibrateSeconds(float seconds, float intensity);
    void Cancel();

private:
    friend class PureSingleton<Vibrator>;
    Vibrator() = default;
    Device device_;
};

}  // namespace Velkor::Zorv
