#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Velkor {

// A tree kept as rows, one per node: objects, arrays and plain values (their JSON text), each
// under its whole path. What the stores on SQLite and on PostgreSQL share of it.
enum class NodeKind : std::int64_t {
    Object = 1,
    Array = 2,
    Value = 3
};

struct TreeRow {
    std::int64_t kind;
    std::string value;
};
// The rows of one subtree by path relative to its top ("" is the top itself).
using TreeRows = std::map<std::string, TreeRow>;

// Every row strictly below `path` has a path in [SubtreeLower, SubtreeUpper): '0' follows '/'.
inline std::string SubtreeLower(const std::string& path) { return path + "/"; }
inline std::string SubtreeUpper(const std::string& path) { return path + "0"; }

// The key's index when it names an array's element.
std::optional<long> ArrayIndex(std::string_view key);

// The subtree at `base` built from its rows; null when they hold no top. Throws CloudError when
// the rows do not form a tree (what a damaged store holds).
nlohmann::json TreeFromRows(const std::string& base, const TreeRows& rows);

// The rows that hold `value` at `path`, parents before children; null members of objects are
// left out.
void RowsOf(const std::string& path, const nlohmann::json& value,
            const std::function<void(const std::string& path, NodeKind kind, const std::string* text)>& row);

// What an ancestor of a written path becomes: a plain value in the way is replaced by an object,
// and an array keeps its kind only while the key below it is an index.
enum class AncestorChange {
    Keep,
    Insert,
    MakeObject
};
AncestorChange ChangeFor(std::optional<std::int64_t> kind, bool indexBelow);

}  // namespace Velkor
