#pragma once

#include "core/types/game_enums.h"
#include "engine/task/task.h"
#include "scenes/replay/replay_file.h"

#include <optional>
#include <string>

namespace Velkor {

class ICloudFunctions;

// The whole stream the server kept of a room this device played in, fetched a page at a time, as
// a replay with `summary` (its length filled in). None, with the reason logged, when the server
// has no such room for this account or a page does not read.
engine::Task<std::optional<Replay>> FetchRoomReplay(ICloudFunctions& functions, std::string roomPath, ReplaySummary summary);

// The room's node on the server: where its stream is fetched from.
std::string RoomPathOf(GameMode mode, const std::string& roomId);

}  // namespace Velkor
