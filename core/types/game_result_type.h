#pragma once

#include "engine/util/enum_names.h"

namespace Velkor {

// The outcome of a match for one side, as results and the stored statistics record it.
VELKOR_ENUM(GameResultType, Draw = 0, Win = 1, Defeated = 2)

}  // namespace Velkor
