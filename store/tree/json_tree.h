#pragma once

#include "store/tree/database_path.h"

#include <nlohmann/json.hpp>

namespace Velkor {

// The node at `path` below `root`, or null when nothing is there. An array's children are keyed
// by their decimal index.
const nlohmann::json* JsonTreeFind(const nlohmann::json& root, const DatabasePath& path);

// Writes `value` at `path` below `root` as the database stores it: null removes (and a container
// emptied by the removal goes with it), null members are not kept, and an array keeps its kind only
// while the key below it is an index. Writing at the root replaces the whole tree.
void JsonTreeSet(nlohmann::json& root, const DatabasePath& path, const nlohmann::json& value);

}  // namespace Velkor
