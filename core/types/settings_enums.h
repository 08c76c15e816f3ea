#pragma once

#include "engine/util/enum_names.h"

namespace Velkor {

// Who content is offered to: players see only Public content; new characters start EditorOnly.
VELKOR_ENUM(AccessLevel, Public = 0, Development = 1, EditorOnly = 2)

// Index of the engine's quality level, stored under the preference "GraphicQuality".
VELKOR_ENUM(GraphicQuality, Low = 0, Medium = 1, High = 2, Max = 3)

}  // namespace Velkor
