#pragma once

#include "core/json/json_form.h"

#include <cstdint>

namespace Velkor {

// A pilot's counters for one match. The pilot keeps the object and the room shares it, so
// readers see the counts live.
struct PlayerInGameStats {
    std::int32_t kill = 0;
    std::int32_t death = 0;
    std::int32_t assist = 0;
    std::int32_t shoot = 0;
    std::int32_t goal = 0;
    std::int32_t skillUsed = 0;
};
VELKOR_RECORD(PlayerInGameStats, kill, death, assist, shoot, goal, skillUsed)

}  // namespace Velkor
