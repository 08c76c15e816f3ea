/*
 * Strips the poses from published room changes and drops what then says nothing new. For each
 * change, Next splits the path into keys and has ZeroAt blank the poses in a copy of the value, or
 * reject a change that writes only a pose. The rest is checked against last_, which holds the
 * zeroed value last given at each path. Changes must come in the order they were published, since
 * each one may replace what an earlier one left there.
 */
#include "scenes/rooms/room_rest.h"

#include <string_view>
#include <vector>

namespace Velkor {
namespace {

using nlohmann::json;

// The members of each part that RoomPoses carries.
constexpr std::string_view kDynamicPoses[] = {"position", "direction", "currentSpeed", "skillGauge"};
constexpr std::string_view kStreamPoses[] = {"direction"};
constexpr std::string_view kBallPoses[] = {"position", "velocity", "localScale"};

// The keys are views into `path`, so its text must outlive them. "players/0/dynamic" gives three
// keys, the empty path none.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> keys;
    while (!path.empty()) {
        const auto slash = path.find('/');
        keys.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return keys;
}

// Keeps the shape and clears only numbers: {"x":1.5,"y":2} becomes {"x":0.0,"y":0.0}, while
// strings, booleans and nulls stay.
void Zero(json& value) {
    if (value.is_number()) {
        value = 0.0;
    } else if (value.is_structured()) {
        for (auto& child : value) Zero(child);
    }
}

template <std::size_t N>
void ZeroMembers(json& part, const std::string_view (&members)[N]) {
    if (!part.is_object()) return;
    for (const auto member : members)
        if (auto it = part.find(member); it != part.end()) Zero(*it);
}

void ZeroSeat(json& seat) {
    if (!seat.is_object()) return;
    if (auto it = seat.find("dynamic"); it != seat.end()) ZeroMembers(*it, kDynamicPoses);
    if (auto it = seat.find("inputStream"); it != seat.end()) ZeroMembers(*it, kStreamPoses);
}

void ZeroRoom(json& room) {
    if (!room.is_object()) return;
    if (auto it = room.find("players"); it != room.end() && it->is_array())
        for (auto& seat : *it) ZeroSeat(seat);
    if (auto it = room.find("ball"); it != room.end()) ZeroMembers(*it, kBallPoses);
}

template <std::size_t N>
bool IsPose(std::string_view member, const std::string_view (&members)[N]) {
    for (const auto m : members)
        if (m == member) return true;
    return false;
}

// Zeroes the poses in a change's value; false when the change writes nothing but a pose.
bool ZeroAt(const std::vector<std::string_view>& keys, json& value) {
    if (keys.empty()) {
        ZeroRoom(value);
        return true;
    }
    if (keys[0] == "ball") {
        if (keys.size() == 1) ZeroMembers(value, kBallPoses);
        // A path at or below a pose, such as "ball/position/x", is rejected by its second key
        // alone.
        return keys.size() == 1 || !IsPose(keys[1], kBallPoses);
    }
    if (keys[0] != "players") return true;
    if (keys.size() == 1) {
        if (value.is_array())
            for (auto& seat : value) ZeroSeat(seat);
        return true;
    }
    if (keys.size() == 2) {
        ZeroSeat(value);
        return true;
    }
    if (keys[2] == "dynamic") {
        if (keys.size() == 3) ZeroMembers(value, kDynamicPoses);
        return keys.size() == 3 || !IsPose(keys[3], kDynamicPoses);
    }
    if (keys[2] == "inputStream") {
        if (keys.size() == 3) ZeroMembers(value, kStreamPoses);
        return keys.size() == 3 || !IsPose(keys[3], kStreamPoses);
    }
    return true;
}

// Entries of the lists that only grow are written once each: nothing to remember of them.
bool IsListEntry(const std::vector<std::string_view>& keys) {
    // Matches paths such as "gameEvents/5" and "players/0/inputEvents/3"; a change to the whole
    // list has fewer keys and is remembered like any other.
    return (keys.size() == 2 && keys[0] == "gameEvents") || (keys.size() == 4 && keys[2] == "inputEvents");
}

}  // namespace

RoomChanges::Changes RoomRest::Next(const RoomChanges::Changes& published) {
    RoomChanges::Changes out;
    for (const auto& [path, original] : published) {
        const auto keys = Split(path);
        json value = original;
        if (!ZeroAt(keys, value)) continue;
        if (!IsListEntry(keys)) {
            auto it = last_.find(path);
            if (it != last_.end()) {
                // Poses are zeroed on both sides, so a seat sent whole because it moved compares
                // equal here and is dropped.
                if (it->second == value) continue;
                // No two remembered paths lie within each other: nothing else here speaks of this one.
                it->second = value;
                out.emplace_back(path, std::move(value));
                continue;
            }
        }
        // What was remembered at, above or below this path no longer says what the node holds.
        std::erase_if(last_, [&, &path = path](const auto& entry) {
            // If "players/0" is remembered and a change to one of its members arrives, the old
            // whole value has to go: a later "players/0" equal to it would otherwise be dropped,
            // though the node has changed in between.
            const std::string& p = entry.first;
            const auto within = [](const std::string& outer, const std::string& inner) {
                // The '/' test keeps "players/1" from counting as the parent of "players/10". The
                // empty path is the root and holds every other.
                return outer.empty() || (inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
                                         inner[outer.size()] == '/');
            };
            return p == path || within(path, p) || within(p, path);
        });
        if (!IsListEntry(keys)) last_.emplace(path, value);
        out.emplace_back(path, std::move(value));
    }
    return out;
}

}  // namespace Velkor
