#pragma once

#include "arbiter/records/game_room_data.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velkor {

// The parts of a room record that move every step (each seat's pose and stick, the ball), as
// integers on grids finer than a screen shows: 1/256 of a world unit for positions, 1/64 for
// speeds, 1/1024 for directions, gauges and scales. The authority publishes the record with its
// poses on these grids, so the JSON form and the compact form carry the same values, and the
// simulation behind it keeps its own floats.
namespace RoomPoses {

// The record as published: its poses moved to the grids. The seats, their poses and the ball are
// copies; everything else is shared with `record`.
std::shared_ptr<GameRoomData> Published(const GameRoomData& record);
// The same with the poses zeroed: the part the poses don't carry.
std::shared_ptr<GameRoomData> WithoutPoses(const GameRoomData& record);

// The poses in a fixed order, read from the seats and ball the record holds.
std::vector<std::int32_t> Read(const GameRoomData& record);
// Writes them back into the record's seats and ball; false when the record holds another number.
bool Write(const std::vector<std::int32_t>& poses, GameRoomData& record);

}  // namespace RoomPoses

}  // namespace Velkor
