/*
 * Follows a room's stream in two stages: Apply takes in a frame, Read turns the held state into a
 * record. Apply decodes the poses and the changes into locals and commits them only after the last
 * check, so a refused frame leaves the room, tick and poses alone. The poses are stored by tick
 * because a later frame may name that tick as its base. Read has the room's JSON parsed and then
 * writes the current tick's poses over it.
 */
#include "arbiter/network/room_stream_reader.h"

#include "arbiter/network/room_poses.h"
#include "engine/util/bounded_json.h"
#include "store/tree/database_path.h"
#include "store/tree/json_tree.h"

#include <stdexcept>
#include <utility>

namespace Velkor {
namespace {

using nlohmann::json;

// Past what a screen shows in any part of the record: a pose out here is a broken stream.
constexpr std::int64_t kPoseLimit = 16777215;

// A frame's records as changes to set; empty `why` when every one reads.
std::vector<std::pair<DatabasePath, json>> ChangesOf(const RoomFrame& frame, std::string& why) {
    // All or nothing: one bad record or change drops the whole list, and the caller tells failure
    // by `why`, since an empty list is also a valid result.
    std::vector<std::pair<DatabasePath, json>> changes;
    for (const auto& record : frame.records) {
        json list = engine::ParseBoundedMsgpack(record, engine::kMaxJsonDepth, &why);
        if (list.is_discarded()) {
            why = "a room frame's record does not read: " + why;
            return {};
        }
        if (!list.is_array()) {
            why = "a room frame's record is not a list of changes";
            return {};
        }
        for (auto& change : list) {
            if (!change.is_array() || change.size() != 2 || !change[0].is_string()) {
                why = "a room frame's change is not a path and a value";
                return {};
            }
            try {
                changes.emplace_back(DatabasePath::Parse(change[0].get_ref<const std::string&>()), std::move(change[1]));
            } catch (const std::exception& e) {
                why = std::string("a room frame's change: ") + e.what();
                return {};
            }
        }
    }
    return changes;
}

}  // namespace

// With the tick at 0 and no poses held, only a whole frame can be applied next.
void RoomStreamReader::Reset() {
    rest_ = nullptr;
    reader_.Reset();
    tick_ = 0;
    poses_.clear();
    closed_ = false;
    stale_ = false;
}

std::string RoomStreamReader::Apply(const RoomFrame& frame) {
    stale_ = false;
    if (frame.closed()) {
        closed_ = true;
        return {};
    }
    if (frame.tick <= tick_) {
        stale_ = true;
        return "a frame for tick " + std::to_string(frame.tick) + ", at or before " + std::to_string(tick_) + " read already";
    }
    const std::vector<std::int32_t>* base = nullptr;
    if (!frame.whole()) {
        auto it = poses_.find(frame.base);
        if (it == poses_.end()) return "a frame from tick " + std::to_string(frame.base) + ", which this device does not hold";
        base = &it->second;
    }
    // Entries past the base's end count from zero, so the number of poses may change between
    // frames: base {100, 20} with deltas {5, -20, 7} gives {105, 0, 7}. The sum is made in 64 bits
    // so that it can't wrap before the range check.
    std::vector<std::int32_t> poses(frame.poseDeltas.size());
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const std::int64_t value =
            static_cast<std::int64_t>(frame.poseDeltas[i]) + (base && i < base->size() ? (*base)[i] : 0);
        if (value > kPoseLimit || value < -kPoseLimit) return "a frame's pose out of every grid's range";
        poses[i] = static_cast<std::int32_t>(value);
    }
    std::string why;
    auto changes = ChangesOf(frame, why);
    if (!why.empty()) return why;
    if (frame.whole() && (changes.empty() || !changes.front().first.IsRoot()))
        return "a whole frame that does not start with the whole room";
    // Set on a copy when there is anything to set: a change that fails leaves the room as it was.
    if (!changes.empty()) {
        json rest = frame.whole() ? json() : rest_;
        try {
            for (const auto& [path, value] : changes) JsonTreeSet(rest, path, value);
        } catch (const std::exception& e) {
            return std::string("a room frame's change does not apply: ") + e.what();
        }
        if (!rest.is_object()) return "a room frame leaves no room";
        rest_ = std::move(rest);
        // The reader must hear of each change, or its next read would reuse list entries that were
        // rewritten.
        if (frame.whole()) {
            reader_.Reset();
        } else {
            for (const auto& change : changes) reader_.Changed(change.first);
        }
    }
    // A frame without changes still gets here: it moves the tick and poses only.
    tick_ = frame.tick;
    poses_[tick_] = std::move(poses);
    while (poses_.size() > kPosesKept) poses_.erase(poses_.begin());
    return {};
}

std::shared_ptr<GameRoomData> RoomStreamReader::Read() {
    if (!rest_.is_object() || tick_ == 0) throw std::runtime_error("no room read yet");
    auto record = reader_.Read(rest_);
    // The reader holds this same record, but reuses only its event lists, so the poses written
    // here don't reach the next one.
    if (!RoomPoses::Write(poses_.at(tick_), *record)) {
        reader_.Reset();
        throw std::runtime_error("the room frame's poses do not fit its seats");
    }
    return record;
}

}  // namespace Velkor
