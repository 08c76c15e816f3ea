#pragma once

#include "arbiter/records/ball_data.h"
#include "arbiter/records/game_event_data.h"
#include "arbiter/records/player_data.h"
#include "core/json/json_form.h"
#include "core/types/game_enums.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Velkor {

// One match room: the only channel between input, simulation and presentation.
struct GameRoomData {
    std::string id;
    std::vector<std::shared_ptr<PlayerData>> players;  // seat order; online paths index seats by it
    std::shared_ptr<BallData> ball = std::make_shared<BallData>();
    std::string ownerId;  // uid of the seat whose device runs the owner-only steps
    GameMode mode = GameMode::None;
    // Server-time placeholders for the online database. Opaque and outside the JSON form.
    nlohmann::json startAt;
    nlohmann::json lastPing;
    GameState state = GameState::None;                       // lobby state: Waiting from creation on
    std::vector<std::shared_ptr<GameEventData>> gameEvents;  // append-only, posting order
};
VELKOR_RECORD(GameRoomData, id, players, ball, ownerId, mode, state, gameEvents)

}  // namespace Velkor
