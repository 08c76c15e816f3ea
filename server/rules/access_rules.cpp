#include "server/rules/access_rules.h"

namespace Velkor::server {

bool AccessRules::IsDurable(const DatabasePath& path) { return !path.IsRoot() && path.keys()[0] == kProfiles; }

std::string AccessRules::Check(const std::string& userId, const DatabasePath& path, Access access) const {
    const auto& keys = path.keys();
    if (userId.empty()) return "sign in first";
    if (!keys.empty() && keys[0] == kProfiles) {
        // Only at or below the device's own node: "user_data/<version>/<id>".
        if (keys.size() >= 3 && keys[2] == userId) return {};
        return "only your own account's data can be reached";
    }
    if (!keys.empty() && keys[0] == kRooms) {
        if (access == Access::Read || roomWritesOpen) return {};
        return "game rooms can't be written";
    }
    return "nothing is served at " + (path.IsRoot() ? std::string("the root") : path.text());
}

}  // namespace Velkor::server
