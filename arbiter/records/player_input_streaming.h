#pragma once

#include "core/json/json_form.h"

#include <glm/vec2.hpp>

namespace Velkor {

// A seat's streamed stick: movement while not shooting, aim while shooting. Not normalised.
struct PlayeInputStreaming {
    glm::vec2 direction{0.0f};
};
VELKOR_RECORD(PlayeInputStreaming, direction)

}  // namespace Velkor
