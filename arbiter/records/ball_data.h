#pragma once

#include "core/json/json_form.h"
#include "core/types/game_enums.h"

#include <glm/vec3.hpp>

#include <string>

namespace Velkor {

// The ball as published once a frame.
struct BallData {
    BallState ballState = BallState::None;  // None: nothing published yet, readers skip it
    glm::vec3 position{0.0f};               // world units
    glm::vec3 velocity{0.0f};               // world units per second
    glm::vec3 localScale{1.0f};             // the view scales its light and trails by x
    std::string capturedUid;                // last pilot to capture it; empty when none
};
VELKOR_RECORD(BallData, ballState, position, velocity, localScale, capturedUid)

}  // namespace Velkor
