#pragma once

#include "arbiter/records/game_room_data.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace Velkor {

// Builds the room record from the device's copy of the room's node, once per frame that brought
// changes. The lists that only grow (the match's events, each seat's input events) keep the
// entries the previous record read: a frame reads what came in, not the whole match again.
class RoomRecordReader {
public:
    // A change at `path` below the room ("" for the whole room). One that may rewrite entries
    // already read makes the next Read read everything.
    void Changed(std::string_view path);
    void Reset();

    // Throws what FromJson throws; `room` is given back as it came either way.
    std::shared_ptr<GameRoomData> Read(nlohmann::json& room);

private:
    bool whole_ = true;
    std::shared_ptr<const GameRoomData> last_;  // the record read last, whose lists the next one keeps
    std::size_t eventsRead_ = 0;
    std::vector<std::size_t> inputsRead_;  // per seat
};

}  // namespace Velkor
