/*
 * Judges each request by its path's keys, the account id and the kind of access; an empty string
 * lets it through, any other text is the refusal. Check tries profiles first, then rooms, and
 * refuses the rest. Room reads are judged for the room as a whole, so RoomOf first cuts the path
 * back to the room's node and mayRead decides on that.
 */
#include "server/rules/access_rules.h"

namespace Velkor::server {
namespace {

// At most nine digits, so the number fits a 32-bit int: 999999999 passes, 1000000000 doesn't.
// Leading zeros pass too.
bool IsIndex(const std::string& key) {
    return !key.empty() && key.size() <= 9 && key.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

bool AccessRules::IsSeatInput(const DatabasePath& path) {
    const auto& k = path.keys();
    // The size test comes first: the later ones index up to k[5].
    if (k.size() < 7 || k[0] != kRooms || k[4] != "players" || !IsIndex(k[5])) return false;
    if (k.size() == 7) return k[6] == "inputStream";
    return k.size() == 8 && k[6] == "inputEvents" && IsIndex(k[7]);
}

std::optional<DatabasePath> AccessRules::RoomOf(const DatabasePath& path) {
    if (!IsRoom(path) || path.keys().size() < 4) return std::nullopt;
    // Two keys below the room, as in players/3, take two steps up.
    DatabasePath room = path;
    while (room.keys().size() > 4) room = room.Parent();
    return room;
}

DatabasePath AccessRules::ProfileRootOf(const std::string& userId) {
    return DatabasePath::Parse(kProfiles).Child(kProfileVersion).Child(userId);
}

bool AccessRules::IsDurable(const DatabasePath& path) { return !path.IsRoot() && path.keys()[0] == kProfiles; }

std::string AccessRules::Check(const std::string& userId, const DatabasePath& path, Access access) const {
    const auto& keys = path.keys();
    if (userId.empty()) return "sign in first";
    if (!keys.empty() && keys[0] == kProfiles) {
        // Only at or below the device's own node of today's version: "user_data/v1/<id>".
        if (keys.size() >= 3 && keys[1] == kProfileVersion && keys[2] == userId) return {};
        return "only your own account's data can be reached";
    }
    if (!keys.empty() && keys[0] == kRooms) {
        // Tested before mayRead, so it opens reads as well as writes, even with no authority set.
        if (roomWritesOpen) return {};
        if (!mayRead) return "no rooms are hosted here";
        if (access == Access::Read) {
            // Matchmaking is how rooms are found: a device follows the room it plays in, no other.
            const auto room = RoomOf(path);
            // A path above a room yields no room, so listing a mode's rooms is refused as well.
            if (room && mayRead(userId, *room)) return {};
            return "a device reads only the room it holds a seat in";
        }
        if (IsSeatInput(path)) return {};
        return "a device writes nothing into a room but its own seat's input";
    }
    return "nothing is served at " + (path.IsRoot() ? std::string("the root") : path.text());
}

}  // namespace Velkor::server
