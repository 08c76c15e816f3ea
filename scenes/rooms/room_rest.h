#pragma once

#include "scenes/rooms/room_changes.h"

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>

namespace Velkor {

// The room's changes without its poses, for the compact stream: the poses travel as integers of
// their own, so a seat whose pose alone moved has nothing here. Fed the published changes in
// order, it gives the changes that turn the poseless node of the last call into this one's.
class RoomRest {
public:
    RoomChanges::Changes Next(const RoomChanges::Changes& published);

private:
    // The value last given at each path that is written step by step, poses zeroed.
    std::unordered_map<std::string, nlohmann::json> last_;
};

}  // namespace Velkor
