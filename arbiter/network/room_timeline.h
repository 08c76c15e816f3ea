#pragma once

#include "arbiter/records/game_room_data.h"

#include <deque>
#include <memory>
#include <string>

namespace Velkor {

// The room records a device received, each stamped on the device's clock, and the room as it stood
// a moment ago between two of them. Records come unevenly (a frame early or late, two server steps
// in one), so the stamps are laid on an even beat that follows the arrivals slowly.
class RoomTimeline {
public:
    // How far behind the newest record the others' ships and the ball are drawn. Measured on
    // loopback while things move: gaps between records of 17 ms at the median, 50 ms at the 95th
    // percentile, 50 to 83 ms at the 99th on a busy machine; at 80 ms the drawing ran out of
    // records in 0.1 to 5 % of frames, at 60 ms in 1.6 to 8 %. Over a lossy link retransmissions
    // stall for 200 ms and more, which no small delay hides.
    static constexpr double kDelaySeconds = 0.08;

    // A record taken in at `arrival` (device seconds, never decreasing).
    void Add(std::shared_ptr<GameRoomData> room, double arrival);
    void Clear();
    // The newest record, its seats' and ball's positions as they stood at `when`, except the seat
    // `ownUid`, whose ship is drawn from its own input. Before the first record: null.
    std::shared_ptr<GameRoomData> At(double when, const std::string& ownUid) const;

    struct Entry {
        std::shared_ptr<GameRoomData> room;
        double stamp = 0.0;
    };
    // The records kept, oldest first: a second's worth.
    const std::deque<Entry>& entries() const { return entries_; }
    double newestStamp() const { return entries_.empty() ? 0.0 : entries_.back().stamp; }
    double interval() const { return interval_; }

private:
    double Beat() const;

    std::deque<Entry> entries_;
    std::deque<double> gaps_;  // between the last arrivals
    double lastArrival_ = 0.0;
    double interval_ = 0.02;  // the beat, learnt from the gaps; the server's step to start with
};

}  // namespace Velkor
