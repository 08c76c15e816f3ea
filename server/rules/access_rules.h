#pragma once

#include "store/tree/database_path.h"

#include <functional>
#include <optional>
#include <string>

namespace Velkor::server {

enum class Access {
    Read,
    Write
};

// Who may touch which node. A signed-in device reads and writes its own profile subtree
// "user_data/v1/<its id>/…" only; it reads the room it holds a seat in and writes into a room only a
// seat's input (whose seat it is, the room's authority judges); everything else is refused.
class AccessRules {
public:
    static constexpr const char* kProfiles = "user_data";
    static constexpr const char* kProfileVersion = "v1";  // the profiles of today's devices
    static constexpr const char* kRooms = "game_rooms";

    // Any room read or write for tools (the benchmarks) on a server that hosts no matches.
    bool roomWritesOpen = false;
    // Whether the account may read the room at the path (it holds a seat there): the authority
    // that seats people knows. Without it (and without roomWritesOpen) no room can be read or written.
    std::function<bool(const std::string& userId, const DatabasePath& room)> mayRead;

    // Empty when allowed, else why not (the text the device is told).
    std::string Check(const std::string& userId, const DatabasePath& path, Access access) const;

    // Whether the node lives in the durable store (profiles) rather than in memory (rooms).
    static bool IsDurable(const DatabasePath& path);
    static bool IsRoom(const DatabasePath& path) { return !path.IsRoot() && path.keys()[0] == kRooms; }
    // "game_rooms/<version>/<mode>/<room>/players/<seat>/inputStream", or ".../inputEvents/<n>".
    static bool IsSeatInput(const DatabasePath& path);
    // The room node a path lies in ("game_rooms/<version>/<mode>/<room>"); none above a room.
    static std::optional<DatabasePath> RoomOf(const DatabasePath& path);
    // "user_data/v1/<id>": the subtree an account's quota counts.
    static DatabasePath ProfileRootOf(const std::string& userId);
};

}  // namespace Velkor::server
