/*
 * Records rooms tick by tick in memory and hands the recording out in pages. Tick appends to a
 * room's tape and notes the accounts seated by its changes; Page uses those seats to decide how
 * much a reader gets. Closed ends a tape and queues it, and the oldest closed tapes are forgotten
 * first when there are too many or they take too much memory.
 */
#include "server/rooms/room_tapes.h"

#include <algorithm>

namespace Velkor::server {
namespace {

using nlohmann::json;

// The accounts seated by a change: the whole room, its seats, or one seat.
void AddSeats(const std::string& path, const json& value, std::set<std::string>& seats) {
    // A seat without a text uid, such as a null one, adds nobody.
    const auto seat = [&](const json& s) {
        if (s.is_object())
            if (auto uid = s.find("uid"); uid != s.end() && uid->is_string()) seats.insert(uid->get<std::string>());
    };
    const auto list = [&](const json& players) {
        if (players.is_array())
            for (const auto& s : players) seat(s);
    };
    if (path.empty() && value.is_object()) {
        if (auto players = value.find("players"); players != value.end()) list(*players);
    } else if (path == "players") {
        // "players/" is eight characters, so the search from 8 below finds a deeper path:
        // "players/3" is a whole seat, "players/3/uid" only its account.
        list(value);
    } else if (path.rfind("players/", 0) == 0 && path.find('/', 8) == std::string::npos) {
        seat(value);
    } else if (path.rfind("players/", 0) == 0 && path.size() > 4 && path.ends_with("/uid") && value.is_string()) {
        seats.insert(value.get<std::string>());
    }
}

}  // namespace

void RoomTapes::Tick(const std::string& room, std::vector<std::int32_t> poses, const Changes& changes) {
    Tape& tape = tapes_[room];
    // A full tape keeps its beginning and drops what follows, so a tick's index in the tape never
    // shifts between pages.
    if (tape.closed || tape.ticks.size() >= kMaxTicks) return;
    json list = json::array();
    for (const auto& [path, value] : changes) {
        // Seats are only added, so an account that gives up its seat can still read the tape.
        AddSeats(path, value, tape.seats);
        list.push_back(json::array({path, value}));
    }
    const auto packed = json::to_msgpack(list);
    // Counted before the poses are moved away, and kept per tape so Forget can subtract the same
    // amount.
    const std::size_t bytes = packed.size() + poses.size() * sizeof(std::int32_t);
    tape.ticks.push_back({std::move(poses), std::string(packed.begin(), packed.end())});
    tape.bytes += bytes;
    bytes_ += bytes;
    // Only closed tapes are given up; open rooms alone may exceed the limit.
    while (bytes_ > kMaxBytes && !closedOrder_.empty()) {
        // Forget takes a reference to the queue's front, so the pop must come after it.
        Forget(closedOrder_.front());
        closedOrder_.pop_front();
    }
}

void RoomTapes::Forget(const std::string& room) {
    if (auto it = tapes_.find(room); it != tapes_.end()) {
        bytes_ -= it->second.bytes;
        tapes_.erase(it);
    }
}

void RoomTapes::Closed(const std::string& room) {
    auto it = tapes_.find(room);
    // A second close must not queue the room twice.
    if (it == tapes_.end() || it->second.closed) return;
    it->second.closed = true;
    closedOrder_.push_back(room);
    while (closedOrder_.size() > kClosedKept) {
        Forget(closedOrder_.front());
        closedOrder_.pop_front();
    }
}

std::vector<std::pair<std::string, std::size_t>> RoomTapes::OpenRooms() const {
    std::vector<std::pair<std::string, std::size_t>> open;
    for (const auto& [room, tape] : tapes_)
        if (!tape.closed) open.emplace_back(room, tape.ticks.size());
    return open;
}

std::optional<json> RoomTapes::Page(const std::string& userId, const std::string& room, std::size_t from, std::size_t behind) const {
    auto it = tapes_.find(room);
    if (it == tapes_.end()) return std::nullopt;
    const Tape& tape = it->second;
    const bool seated = !userId.empty() && tape.seats.count(userId) > 0;
    if (!seated && tape.closed) return std::nullopt;
    // With 900 ticks and 250 behind, a watcher reads up to 650. The comparison keeps the unsigned
    // subtraction from wrapping in a young room, which shows nothing yet.
    const std::size_t end = seated ? tape.ticks.size() : (tape.ticks.size() > behind ? tape.ticks.size() - behind : 0);
    const std::size_t last = std::min(end, from + kPageTicks);
    json ticks = json::array();
    for (std::size_t i = from; i < last; ++i)
        ticks.push_back(json::array({i, tape.ticks[i].poses, json::from_msgpack(tape.ticks[i].changes)}));
    // A null next means nothing more for now; an open room may have more later. Closed is reported
    // only with the page that reaches the end.
    return json{{"ticks", std::move(ticks)}, {"next", last < end ? json(last) : json(nullptr)}, {"closed", tape.closed && last >= end}};
}

}  // namespace Velkor::server
