/*
 * Collects a match into a Replay, one tick per call, until Take hands it out and leaves the tape
 * blank for another match.
 */
#include "scenes/replay/replay_tape.h"

#include "arbiter/network/room_poses.h"
#include "arbiter/records/game_room_data.h"

#include <cmath>

namespace Velkor {

void ReplayTape::Frame(double seconds, const GameRoomData& record) {
    // The poses travel as integers; the rest is the record with them zeroed.
    Tick(seconds, RoomPoses::Read(record), rest_.Next(*RoomPoses::WithoutPoses(record)));
}

void ReplayTape::Tick(double seconds, std::vector<std::int32_t> poses, RoomChanges::Changes changes) {
    ReplayTick tick;
    tick.micros = std::llround(seconds * 1e6);
    // Time never runs backwards on the tape: ReplaySeeker finds ticks by binary search over these
    // times.
    if (!replay_.ticks.empty()) tick.micros = std::max(tick.micros, replay_.ticks.back().micros);
    tick.poses = std::move(poses);
    tick.changes = std::move(changes);
    replay_.ticks.push_back(std::move(tick));
}

void ReplayTape::Input(float deltaTime, nlohmann::json events) {
    replay_.input.push_back(nlohmann::json::array({deltaTime, std::move(events)}));
}

Replay ReplayTape::Take(ReplaySummary summary) {
    // Read before the ticks are moved out. The reset below also clears rest_, so the next
    // recording isn't compared with this match's last record.
    summary.lengthSeconds = lengthSeconds();
    replay_.summary = std::move(summary);
    Replay out = std::move(replay_);
    *this = ReplayTape();
    return out;
}

}  // namespace Velkor
