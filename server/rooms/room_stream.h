#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Velkor::server {

// One room's compact stream: each tick's poses and changes, kept long enough that a device is
// brought from whatever tick it last acknowledged. Frames are built once per tick and base, and
// shared by every device at that base.
class RoomStream {
public:
    // Ticks kept: 10 s of a match at 50 steps a second. A device further behind gets the room
    // whole, and whole frames are big: a slow device must not be pushed into getting only those.
    static constexpr std::size_t kHistory = 512;
    using Changes = std::vector<std::pair<std::string, nlohmann::json>>;

    // A new tick: the room's poses, and what changed in the rest of it (paths below the room).
    void Add(std::vector<std::int32_t> poses, const Changes& changes);
    std::uint32_t tick() const { return history_.empty() ? 0 : history_.back().tick; }
    // Whether a frame can start from `base`.
    bool Knows(std::uint32_t base) const;
    // The frame's bytes after its sub, from `base` (0, or one not known: whole) to the last tick.
    const std::string& Body(std::uint32_t base);

private:
    struct Tick {
        std::uint32_t tick = 0;
        std::vector<std::int32_t> poses;
        std::string changes;  // MessagePack, empty when nothing but the poses moved
    };
    std::deque<Tick> history_;
    nlohmann::json rest_;                          // the room without its poses, as the changes leave it
    std::map<std::uint32_t, std::string> bodies_;  // the last tick's, by base
};

}  // namespace Velkor::server
