#pragma once

#include "scenes/replay/replay_file.h"
#include "scenes/rooms/room_changes.h"

#include <cstdint>
#include <memory>

namespace Velkor {

struct GameRoomData;

// Records a match as the online rooms publish theirs: each frame the room record's poses on their
// grids and what else changed, so an offline match's replay is the same stream as an online one.
class ReplayTape {
public:
    // `seconds`: time since the tape began, of the frame that left `record` as it is. Call in the
    // match's application.
    void Frame(double seconds, const GameRoomData& record);
    // One published tick as the server received it.
    void Tick(double seconds, std::vector<std::int32_t> poses, RoomChanges::Changes changes);
    bool empty() const { return replay_.ticks.empty(); }
    double lengthSeconds() const { return replay_.ticks.empty() ? 0.0 : double(replay_.ticks.back().micros) / 1e6; }

    // The device's input of one frame, for an offline match: its length and its events as JSON.
    void Input(float deltaTime, nlohmann::json events);

    // The replay so far, with its summary filled in but for what the caller knows (the result,
    // how the match began).
    Replay Take(ReplaySummary summary);

private:
    Replay replay_;
    RoomChanges rest_;  // of the record without its poses
};

}  // namespace Velkor
