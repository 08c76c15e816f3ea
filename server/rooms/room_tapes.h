#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Velkor::server {

// Each room's published stream kept whole, tick by tick, from its first step until well after it
// closed, so the devices that played in it can fetch the match's replay; and, a few seconds behind,
// so anyone may watch a room under way. What is kept is bounded: a room's ticks, and the rooms.
class RoomTapes {
public:
    using Changes = std::vector<std::pair<std::string, nlohmann::json>>;
    // Half an hour of a room's steps at 50 a second: past that a room's tape stops growing.
    static constexpr std::size_t kMaxTicks = 90'000;
    // Closed rooms kept for their players, and the bytes of every tape together; past either the
    // oldest closed rooms go first.
    static constexpr std::size_t kClosedKept = 64;
    static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;
    // Ticks a page of a fetch holds at most: a page stays well under what one message may be.
    static constexpr std::size_t kPageTicks = 500;

    void Tick(const std::string& room, std::vector<std::int32_t> poses, const Changes& changes);
    void Closed(const std::string& room);

    // A page of the room's tape from tick `from` (0 first), for `userId`: as JSON
    // {"ticks": [[tick, poses, changes]...], "next": the next page's tick or null, "closed": bool}.
    // A seat's account may fetch all of it, open or closed; anyone else only an open room's, and
    // no nearer its last tick than `behind` ticks (watchers see the match a little late).
    // None when the room is unknown, or the caller may not have it.
    std::optional<nlohmann::json> Page(const std::string& userId, const std::string& room, std::size_t from,
                                       std::size_t behind) const;

    std::size_t roomCount() const { return tapes_.size(); }
    // The open rooms with their ticks so far, for a list of matches to watch.
    std::vector<std::pair<std::string, std::size_t>> OpenRooms() const;

private:
    struct Tape {
        struct Tick {
            std::vector<std::int32_t> poses;
            std::string changes;  // MessagePack of a list of [path, value]
        };
        std::vector<Tick> ticks;
        std::set<std::string> seats;  // every account that held a seat in it
        bool closed = false;
        std::size_t bytes = 0;
    };
    void Forget(const std::string& room);

    std::map<std::string, Tape> tapes_;
    std::deque<std::string> closedOrder_;
    std::size_t bytes_ = 0;
};

}  // namespace Velkor::server
