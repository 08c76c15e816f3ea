#pragma once

#include "engine/util/enum_names.h"

namespace Velkor {

// Unit of a cool-down's length; the values are stored in settings and the profile.
VELKOR_ENUM(CooldownTimeUnit, sec = 0, min = 1, hour = 2, day = 3)

}  // namespace Velkor
