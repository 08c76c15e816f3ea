#pragma once

#include "store/tree/database_path.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Velkor::server {

// A JSON tree held in memory, for data that lives no longer than the process (game rooms). Writes
// follow the durable store's rules: null removes, containers emptied by a removal go with it, and
// an array keeps its kind only while the key below it is an index.
class MemoryTree {
public:
    nlohmann::json Get(const DatabasePath& path) const;
    // The same as JSON text, without copying the node first.
    std::string GetText(const DatabasePath& path) const;
    // Throws CloudError (and changes nothing) for the root or a value with a bad key.
    void Set(const DatabasePath& path, const nlohmann::json& value);

private:
    nlohmann::json root_ = nlohmann::json::object();
};

}  // namespace Velkor::server
