#pragma once

#include "arbiter/records/game_room_data.h"
#include "store/tree/database_path.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace Velkor {

// Builds the room record from the device's copy of the room's node, once per frame that brought
// changes. The lists that only grow (the match's events, each seat's input events) keep the
// entries the previous record read: a frame reads what came in, not the whole match again.
class RoomRecordReader {
public:
    // A change at `path` below the room (the root for the whole room). One that may rewrite
    // entries already read makes the next Read read everything.
    void Changed(const DatabasePath& path);
    void Reset() { last_ = nullptr; }

    // Throws what FromJson throws; `room` is given back as it came either way.
    std::shared_ptr<GameRoomData> Read(nlohmann::json& room);

private:
    // The record read last, whose lists the next one keeps; none: the next read is whole.
    std::shared_ptr<const GameRoomData> last_;
};

}  // namespace Velkor
