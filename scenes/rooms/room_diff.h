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

// The same for a node at `path` below the root, `depth` levels from where the changes stop; they
// go on the end of `out`.
void DiffJsonAt(const nlohmann::json& before, const nlohmann::json& after, const std::string& path, int depth,
                std::vector<std::pair<std::string, nlohmann::json>>& out);

}  // namespace Velkor
