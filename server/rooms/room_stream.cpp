/*
 * Turns a room's ticks into the frame bodies its followers receive. Add folds each tick's changes
 * into one tree and queues the tick. Body then encodes the way from a known tick to the newest, or
 * the whole room, and needs at least one tick added before it.
 */
#include "server/rooms/room_stream.h"

#include "store/link/room_frame.h"
#include "store/tree/database_path.h"
#include "store/tree/json_tree.h"

namespace Velkor::server {
namespace {

using nlohmann::json;

std::string Pack(const RoomStream::Changes& changes) {
    json list = json::array();
    for (const auto& [path, value] : changes) list.push_back(json::array({path, value}));
    const auto bytes = json::to_msgpack(list);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

void RoomStream::Add(std::vector<std::int32_t> poses, const Changes& changes) {
    for (const auto& [path, value] : changes) JsonTreeSet(rest_, DatabasePath::Parse(path), value);
    Tick t;
    // Numbered from 1 without gaps, so 0 can stand for no tick and Body can index the history by
    // subtraction.
    t.tick = tick() + 1;
    t.poses = std::move(poses);
    if (!changes.empty()) t.changes = Pack(changes);
    history_.push_back(std::move(t));
    while (history_.size() > kHistory) history_.pop_front();
    bodies_.clear();
}

bool RoomStream::Knows(std::uint32_t base) const {
    return base != 0 && !history_.empty() && base >= history_.front().tick && base < history_.back().tick;
}

const std::string& RoomStream::Body(std::uint32_t base) {
    if (!Knows(base)) base = 0;
    auto it = bodies_.find(base);
    if (it != bodies_.end()) return it->second;
    const Tick& last = history_.back();
    RoomFrame frame;
    frame.tick = last.tick;
    frame.base = base;
    frame.poseDeltas = last.poses;
    if (base == 0) {
        frame.records.push_back(Pack({{"", rest_}}));
    } else {
        // With ticks 101 to 110 kept and base 105, this is entry 4. The records below start at
        // entry 5, as the base already has its own changes. Poses past the end of the base's list
        // stay full values.
        const Tick& from = history_[base - history_.front().tick];
        for (std::size_t i = 0; i < frame.poseDeltas.size() && i < from.poses.size(); ++i)
            frame.poseDeltas[i] -= from.poses[i];
        for (std::size_t i = base - history_.front().tick + 1; i < history_.size(); ++i)
            if (!history_[i].changes.empty()) frame.records.push_back(history_[i].changes);
    }
    return bodies_.emplace(base, EncodeRoomFrameBody(frame)).first->second;
}

}  // namespace Velkor::server
