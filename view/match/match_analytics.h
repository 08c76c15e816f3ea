#pragma once

#include "arbiter/records/game_room_data.h"
#include "rules/results/game_result.h"

#include <string>

namespace Velkor {

// The analytics name of a mode: its display name in lower case, spaces as underscores.
std::string ModeKey(const std::string& displayName);

// The match's start and end reports. Neither is sent for the tutorial or the test lab.
void LogMatchStart(const GameRoomData& room, GameMode mode, const std::string& userUid);
void LogMatchEnd(const GameRoomData& room, GameMode mode, const std::string& userUid, const GameResult& result,
                 const GameRewardResult& reward, int teamBlueScore, int teamRedScore);

}  // namespace Velkor
