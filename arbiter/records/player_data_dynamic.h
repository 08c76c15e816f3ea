#pragma once

#include "arbiter/records/player_in_game_stats.h"
#include "core/json/json_form.h"
#include "core/types/game_enums.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace Velkor {

// A pilot's state as published once a frame.
struct PlayerDataDynamic {
    PlayerState playerState = PlayerState::None;  // None: nothing published yet, readers skip it
    glm::vec3 position{0.0f};                     // world units
    glm::vec2 direction{0.0f};                    // not normalised: its length scales the speed
    float currentSpeed = 0.0f;                    // world units per second
    float skillGauge = 0.0f;
    std::shared_ptr<PlayerInGameStats> stats;  // the pilot's own live object, or null
};
VELKOR_RECORD(PlayerDataDynamic, playerState, position, direction, currentSpeed, skillGauge, stats)

}  // namespace Velkor
