#pragma once

#include "engine/util/enum_names.h"

#include <cstdint>

namespace Velkor {

// How the person steers on this device: the mouse on a desktop, the on-screen sticks on a phone
// (or on a desktop that prefers them). Keyboard and controller work alongside either.
VELKOR_ENUM(InputType, Mouse = 0, VirtualJoystick = 1)

}  // namespace Velkor
