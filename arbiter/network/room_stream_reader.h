#pragma once

#include "arbiter/network/room_record_reader.h"
#include "arbiter/records/game_room_data.h"
#include "store/link/room_frame.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velkor {

// Rebuilds the room record from its compact stream. A frame starts from a tick this device
// acknowledged: its changes since then are applied again over what came after (each one sets a
// node, so doing so leaves those nodes as they were), and its poses are added to that tick's.
class RoomStreamReader {
public:
    // Ticks whose poses are kept for the frames to come: more than the server keeps.
    static constexpr std::size_t kPosesKept = 128;

    // Empty when applied. Otherwise why not, and nothing changed: stale() says whether the frame
    // was merely one already read (a late or repeated one); any other reason means the stream
    // can't be followed from here and is to be asked for whole again.
    std::string Apply(const RoomFrame& frame);
    bool stale() const { return stale_; }
    // The tick the record stands at; 0 before the first whole frame.
    std::uint32_t tick() const { return tick_; }
    bool closed() const { return closed_; }
    void Reset();

    // The record as of the last frame applied: throws what FromJson throws, or runtime_error when
    // the poses don't fit the seats.
    std::shared_ptr<GameRoomData> Read();

private:
    nlohmann::json rest_;  // the room without its poses
    RoomRecordReader reader_;
    std::uint32_t tick_ = 0;
    std::map<std::uint32_t, std::vector<std::int32_t>> poses_;
    bool closed_ = false;
    bool stale_ = false;
};

}  // namespace Velkor
