#pragma once

#include "arbiter/records/game_event_data.h"
#include "arbiter/records/player_data_dynamic.h"
#include "arbiter/records/player_input_streaming.h"
#include "core/json/json_form.h"
#include "core/types/game_enums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velkor {

// One seat of a room.
struct PlayerData {
    bool ready = false;  // the seat's Ready input event has been handled
    std::string uid;     // account user id, or "_ai_player_" + name for a computer seat
    std::string displayName;
    CharacterId characterId = CharacterId::None;
    std::int32_t characterRank = 1;  // trophy rank of the character when the seat was made
    Team team = Team::None;          // assigned when the match gets ready
    std::shared_ptr<PlayerDataDynamic> dynamic = std::make_shared<PlayerDataDynamic>();
    std::shared_ptr<PlayeInputStreaming> inputStream = std::make_shared<PlayeInputStreaming>();
    std::vector<std::shared_ptr<PlayerInputEventData>> inputEvents;  // append-only, posting order

    bool IsComputer() const { return IsComputerUid(uid); }
    static bool IsComputerUid(const std::string& uid) { return uid.rfind("_ai_", 0) == 0; }
};
VELKOR_RECORD(PlayerData, ready, uid, displayName, characterId, characterRank, team, dynamic, inputStream,
              inputEvents)

}  // namespace Velkor
