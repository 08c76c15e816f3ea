#pragma once

#include "services/cloud/database_path.h"

#include <string>

namespace Velkor::server {

enum class Access {
    Read,
    Write
};

// Who may touch which node. A signed-in device reads and writes its own profile subtree
// "user_data/<version>/<its id>/…" and reads the game rooms; everything else is refused.
class AccessRules {
public:
    static constexpr const char* kProfiles = "user_data";
    static constexpr const char* kRooms = "game_rooms";

    // Until the online match opens room writes to the seats, only tools (the benchmarks) may.
    bool roomWritesOpen = false;

    // Empty when allowed, else why not (the text the device is told).
    std::string Check(const std::string& userId, const DatabasePath& path, Access access) const;

    // Whether the node lives in the durable store (profiles) rather than in memory (rooms).
    static bool IsDurable(const DatabasePath& path);
};

}  // namespace Velkor::server
