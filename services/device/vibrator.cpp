/*
 * Converts seconds and a strength from 0 to 1 into a pulse for the device callback.
 */
#include "services/device/vibrator.h"

namespace Velkor::Zorv {

void Vibrator::VibrateSeconds(float seconds, float intensity) {
    if (!enable) return;
    const Pulse pulse{static_cast<std::int64_t>(seconds * 1000.0f), static_cast<int>(intensity * 255.0f)};
    // 0.25 seconds is 250 milliseconds; anything under one millisecond is dropped.
    if (!device_ || pulse.milliseconds <= 0) return;
    device_(pulse);
}

void Vibrator::Cancel() {
    // Doesn't look at enable, so a running pulse can be stopped after switching off.
    if (device_) device_(Pulse{0, 0});
}

}  // namespace Velkor::Zorv
