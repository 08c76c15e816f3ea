#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Velkor {

// What changed from `before` to `after`, as (path below the node, new value) pairs: a record that
// changed below `maxDepth` goes whole, a list that shrank goes whole, a removed member goes as null.
// Applying the pairs in order to `before` gives `after`.
std::vector<std::pair<std::string, nlohmann::json>> DiffJson(const nlohmann::json& before, const nlohmann::json& after,
                                                             int maxDepth);

}  // namespace Velkor
