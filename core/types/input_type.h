#pragma once

#include "engine/util/enum_names.h"

#include <cstdint>

namespace Velkor {

// How the person steers on this device: the mouse on a desktop, the on-screen sticks on a phone
// (or on a desktop that prefers them), or the keys or a controller alone (the cursor then never
// steers). Keyboard and controller work alongside any of them.
VELKOR_ENUM(InputType, Mouse = 0, VirtualJoystick = 1, Keyboard = 2, Controller = 3)

}  // namespace Velkor
