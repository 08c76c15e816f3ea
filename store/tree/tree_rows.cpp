/*
 * Converts between JSON values and flat rows, one per node, keyed by path. On reading,
 * TreeFromRows checks the shape of the whole set, groups the rows by parent and builds the value
 * recursively from the top; RowsOf walks a value the other way and hands its rows to a callback.
 * ChangeFor decides what a write must do to a node above its target.
 */
#include "store/tree/tree_rows.h"

#include "engine/util/bounded_json.h"
#include "store/tree/cloud_error.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace Velkor {
namespace {

constexpr auto kObject = static_cast<std::int64_t>(NodeKind::Object);
constexpr auto kArray = static_cast<std::int64_t>(NodeKind::Array);
constexpr auto kValue = static_cast<std::int64_t>(NodeKind::Value);

// Every node below the one read hangs from a container: an object, or an array by index. A node
// whose parent is missing would be dropped without a word, and the next write would lose it.
void CheckShape(const std::string& base, const TreeRows& rows) {
    auto full = [&](const std::string& rel) { return base.empty() ? rel : rel.empty() ? base
                                                                                      : base + "/" + rel; };
    for (const auto& [rel, row] : rows) {
        if (row.kind != kObject && row.kind != kArray && row.kind != kValue)
            throw CloudError("the store is damaged: the node " + full(rel) + " is of no known kind");
        if (rel.empty()) continue;
        // A node with n slashes lies n + 1 levels below the one read, so this also bounds the
        // recursion in TreeFromRows.
        if (std::size_t(std::count(rel.begin(), rel.end(), '/')) >= engine::kMaxJsonDepth)
            throw CloudError("the store is damaged: the node " + full(rel) + " nests deeper than " +
                             std::to_string(engine::kMaxJsonDepth) + " levels");
        const auto slash = rel.find_last_of('/');
        const std::string parent = slash == std::string::npos ? std::string() : rel.substr(0, slash);
        const auto it = rows.find(parent);
        if (it == rows.end())
            throw CloudError("the store is damaged: the node " + full(rel) + " has lost its parent " + full(parent));
        // The last key decides: for "a/3" it is "3", which may sit under an array, while "a/b"
        // needs an object.
        const bool indexed = ArrayIndex(std::string_view(rel).substr(slash == std::string::npos ? 0 : slash + 1)).has_value();
        if (it->second.kind == kValue || (it->second.kind == kArray && !indexed))
            throw CloudError("the store is damaged: the node " + full(rel) + " can't sit under " + full(parent));
    }
}

}  // namespace

// The key must be wholly a non-negative number that fits a long: "7" gives 7, while "-7", "7x" and
// an overflowing number give nothing.
std::optional<long> ArrayIndex(std::string_view key) {
    long v = 0;
    auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), v);
    if (ec != std::errc() || p != key.data() + key.size() || v < 0) return std::nullopt;
    return v;
}

nlohmann::json TreeFromRows(const std::string& p, const TreeRows& rows) {
    if (!rows.contains("")) return nullptr;
    CheckShape(p, rows);

    // Children per parent, in key order; arrays are re-ordered by index when built.
    std::map<std::string, std::vector<std::string>> children;
    for (const auto& [rel, _] : rows) {
        if (rel.empty()) continue;
        const auto slash = rel.find_last_of('/');
        children[slash == std::string::npos ? std::string() : rel.substr(0, slash)].push_back(rel);
    }
    auto build = [&](auto&& self, const std::string& rel) -> nlohmann::json {
        const TreeRow& row = rows.at(rel);
        if (row.kind == kValue) {
            auto value = engine::ParseBoundedJson(row.value);
            if (value.is_discarded())
                throw CloudError("the store is damaged: the value at " + (p.empty() ? rel : rel.empty() ? p
                                                                                                        : p + "/" + rel) +
                                 " is not JSON or nests too deep");
            return value;
        }
        auto it = children.find(rel);
        const std::vector<std::string> none;
        // An empty container has no entry in children, so it is built from the empty list and
        // stays empty.
        const auto& kids = it == children.end() ? none : it->second;
        auto keyOf = [&](const std::string& child) {
            return rel.empty() ? child : child.substr(rel.size() + 1);
        };
        if (row.kind == kArray) {
            std::vector<std::pair<long, std::string>> ordered;
            // Sorted as numbers because in text order "10" comes before "2". Elements are then
            // appended, so indices 0 and 3 give an array of two.
            for (const auto& k : kids) ordered.emplace_back(ArrayIndex(keyOf(k)).value_or(0), k);
            std::sort(ordered.begin(), ordered.end());
            nlohmann::json arr = nlohmann::json::array();
            for (const auto& [_, k] : ordered) arr.push_back(self(self, k));
            return arr;
        }
        nlohmann::json obj = nlohmann::json::object();
        for (const auto& k : kids) obj[keyOf(k)] = self(self, k);
        return obj;
    };
    return build(build, "");
}

// A container's row is handed over before its children's. At path p, {"a":[1,null]} gives p as
// object, p/a as array, then p/a/0 and p/a/1 as values; null elements get a row so that later
// indices hold, while null members get none.
void RowsOf(const std::string& path, const nlohmann::json& value,
            const std::function<void(const std::string& path, NodeKind kind, const std::string* text)>& row) {
    if (value.is_object()) {
        row(path, NodeKind::Object, nullptr);
        for (auto it = value.begin(); it != value.end(); ++it)
            if (!it.value().is_null()) RowsOf(path + "/" + it.key(), it.value(), row);
    } else if (value.is_array()) {
        row(path, NodeKind::Array, nullptr);
        for (std::size_t i = 0; i < value.size(); ++i) RowsOf(path + "/" + std::to_string(i), value[i], row);
    } else {
        const std::string text = value.dump();
        // The text is a local string, so the callback has to use or copy it before returning.
        row(path, NodeKind::Value, &text);
    }
}

AncestorChange ChangeFor(std::optional<std::int64_t> kind, bool indexBelow) {
    if (!kind) return AncestorChange::Insert;
    // A plain value can't hold children, nor an array a key that isn't an index, so a write to
    // "list/x" turns an array at list into an object.
    if (*kind == kValue || (*kind == kArray && !indexBelow)) return AncestorChange::MakeObject;
    return AncestorChange::Keep;
}

}  // namespace Velkor
