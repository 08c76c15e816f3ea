/*
 * Seeds the table with getTime; registering a name again replaces its function.
 */
#include "server/server_functions.h"

#include "core/time/date_string.h"
#include "core/time/date_time.h"

namespace Velkor::server {

ServerFunctions::ServerFunctions() {
    Register("getTime", [](const Caller&, const std::optional<nlohmann::json>&) {
        return nlohmann::json{{"isoFormat", ToISOString(DateTime::UtcNow())}};
    });
}

// Null for an unknown name, else a pointer into the map that registering other names leaves valid.
const ServerFunctions::Function* ServerFunctions::Find(const std::string& name) const {
    auto it = functions_.find(name);
    return it == functions_.end() ? nullptr : &it->second;
}

}  // namespace Velkor::server
