#pragma once

#include "core/types/game_enums.h"
#include "engine/task/task.h"
#include "scenes/replay/replay_file.h"

#include <optional>
#include <string>
#include <vector>

namespace Velkor {

class ICloudFunctions;

// The whole stream the server kept of a room this device played in, fetched a page at a time, as
// a replay with `summary` (its length filled in). None, with the reason logged, when the server
// has no such room for this account or a page does not read.
engine::Task<std::optional<Replay>> FetchRoomReplay(ICloudFunctions& functions, std::string roomPath, ReplaySummary summary);

// One page of the room's ticks from tick `from` on; none when the server gave none (or failed).
engine::Task<std::vector<ReplayTick>> FetchRoomTicks(ICloudFunctions& functions, std::string roomPath, std::size_t from);

// A page the server answered: its ticks onto `ticks`; answers the next page's tick (null: no
// more). Throws what reading outside data throws.
nlohmann::json ReadStreamPage(const nlohmann::json& page, std::vector<ReplayTick>& ticks);

// The room's node on the server: where its stream is fetched from.
std::string RoomPathOf(GameMode mode, const std::string& roomId);

}  // namespace Velkor
