#pragma once

#include "arbiter/network/room_record_reader.h"
#include "arbiter/records/game_room_data.h"
#include "scenes/replay/replay_file.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace Velkor {

// Brings a replay's room record to any moment. Keyframes of the room record (not of the
// simulation): the record is all a replay holds and all the views read, so a keyframe is a copy
// of one JSON tree, and seeking rebuilds no physics, computer players or random streams. A seek
// starts from the keyframe at or before the moment and applies at most a keyframe's worth of
// ticks; playing on applies the ticks in between.
class ReplaySeeker {
public:
    // Ticks between keyframes: about two seconds of a match.
    static constexpr std::size_t kTicksPerKeyframe = 100;

    // Throws std::runtime_error when the stream does not build a room (a replay is outside data).
    explicit ReplaySeeker(std::shared_ptr<const Replay> replay);
    // A replay of a room still under way, which Append makes longer.
    explicit ReplaySeeker(std::shared_ptr<Replay> growing);
    // More of a room under way, in order; throws std::runtime_error (and keeps none of them) when
    // they do not apply to the room.
    void Append(std::vector<ReplayTick> ticks);
    bool growing() const { return growing_ != nullptr; }

    double lengthSeconds() const;
    std::size_t tickCount() const { return replay_->ticks.size(); }
    // The last tick at or before `seconds` (the first before the first).
    std::size_t TickAt(double seconds) const;
    double SecondsOf(std::size_t tick) const;

    // The room record at the tick: from the keyframe before it, or on from the tick last shown
    // when that is nearer. Throws std::runtime_error when the record does not read.
    std::shared_ptr<GameRoomData> Show(std::size_t tick);
    std::shared_ptr<GameRoomData> ShowAt(double seconds) { return Show(TickAt(seconds)); }
    std::size_t shownTick() const { return shown_; }

private:
    void Apply(std::size_t tick, bool incremental);
    // Builds the keyframes of the ticks from `from` on.
    void Extend(std::size_t from);

    std::shared_ptr<const Replay> replay_;
    std::shared_ptr<Replay> growing_;        // the same replay, when it is under way
    nlohmann::json tail_;                    // the rest of the room at the last tick
    std::vector<nlohmann::json> keyframes_;  // the rest of the room at ticks 0, k, 2k, ...
    nlohmann::json rest_;                    // the rest at the tick shown
    RoomRecordReader reader_;
    std::size_t shown_ = 0;
    bool any_ = false;
};

}  // namespace Velkor
