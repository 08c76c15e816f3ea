#pragma once

#include "store/tree/database_path.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Velkor {

// The children of `all` (an object) whose member at `child` equals `value`, ordered by that
// member, then key: since every match holds the same member, that is the key order.
std::vector<std::pair<std::string, nlohmann::json>> ChildrenEqualTo(const nlohmann::json& all, const DatabasePath& child,
                                                                    const nlohmann::json& value);

}  // namespace Velkor
