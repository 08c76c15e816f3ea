/*
 * Reads and edits an in-memory JSON tree by path, treating array elements as children named by
 * their index. A lookup walks down one key at a time. A write either removes a node and the
 * containers this empties, or walks down creating and converting containers until it can place a
 * copy stripped of null members.
 */
#include "store/tree/json_tree.h"

#include <charconv>
#include <optional>

namespace Velkor {
namespace {

// The whole key must be a number that fits: "12" gives 12, while "12a", "-1" and an empty key give
// nothing.
std::optional<std::size_t> Index(const std::string& key) {
    std::size_t v = 0;
    auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), v);
    if (ec != std::errc() || p != key.data() + key.size()) return std::nullopt;
    return v;
}

nlohmann::json WithoutNulls(const nlohmann::json& value) {
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            if (!it.value().is_null()) out[it.key()] = WithoutNulls(it.value());
        return out;
    }
    if (value.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        // Null elements stay, as dropping one would shift the indices after it.
        for (const auto& v : value) out.push_back(WithoutNulls(v));
        return out;
    }
    return value;
}

const nlohmann::json* Child(const nlohmann::json& node, const std::string& key) {
    if (node.is_object()) {
        auto it = node.find(key);
        return it == node.end() ? nullptr : &*it;
    }
    if (node.is_array()) {
        auto i = Index(key);
        return i && *i < node.size() ? &node[*i] : nullptr;
    }
    return nullptr;
}

// Removes `keys[depth..]` below `node`; answers whether `node` became an empty container.
bool RemoveBelow(nlohmann::json& node, const std::vector<std::string>& keys, std::size_t depth) {
    const std::string& key = keys[depth];
    const bool last = depth + 1 == keys.size();
    if (node.is_object()) {
        auto it = node.find(key);
        if (it == node.end()) return false;
        if (last || RemoveBelow(*it, keys, depth + 1)) node.erase(it);
        // Tells the level above to erase this node too, so {"a":{"b":1}} with a/b removed becomes
        // {}.
        return node.empty();
    }
    if (node.is_array()) {
        auto i = Index(key);
        if (!i || *i >= node.size()) return false;
        if (last || RemoveBelow(node[*i], keys, depth + 1)) {
            // With [1,2,3], removing index 2 gives [1,2], but removing index 1 gives [1,null,3].
            if (*i + 1 == node.size())
                node.erase(*i);
            else
                node[*i] = nullptr;  // later elements keep their indices
        }
        return node.empty();
    }
    return false;
}

}  // namespace

const nlohmann::json* JsonTreeFind(const nlohmann::json& root, const DatabasePath& path) {
    const nlohmann::json* node = &root;
    for (const auto& key : path.keys()) {
        node = Child(*node, key);
        if (!node) return nullptr;
    }
    return node;
}

void JsonTreeSet(nlohmann::json& root, const DatabasePath& path, const nlohmann::json& value) {
    const auto& keys = path.keys();
    if (keys.empty()) {
        root = value.is_null() ? nlohmann::json() : WithoutNulls(value);
        return;
    }
    if (value.is_null()) {
        RemoveBelow(root, keys, 0);
        return;
    }
    // Copied before the tree changes, so value may itself lie inside root.
    nlohmann::json stored = WithoutNulls(value);
    nlohmann::json* node = &root;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string& key = keys[i];
        const bool last = i + 1 == keys.size();
        if (node->is_array()) {
            // Gaps are filled with nulls, and the margin of 1024 bounds how many: with two
            // elements, key 5 grows the array to six, while key 5000 falls through and makes it an
            // object.
            if (auto index = Index(key); index && *index <= node->size() + 1024) {
                while (node->size() <= *index) node->push_back(nullptr);
                node = &(*node)[*index];
                if (last) *node = std::move(stored);
                continue;
            }
            // A key that is not an index turns the array into an object by index.
            nlohmann::json object = nlohmann::json::object();
            for (std::size_t k = 0; k < node->size(); ++k)
                if (!(*node)[k].is_null()) object[std::to_string(k)] = std::move((*node)[k]);
            *node = std::move(object);
        } else if (!node->is_object()) {
            *node = nlohmann::json::object();
        }
        // A missing key is created as null here, and the next pass turns that into an object, so
        // new levels are objects even when the key below is a number.
        nlohmann::json& child = (*node)[key];
        if (last) child = std::move(stored);
        node = &child;
    }
}

}  // namespace Velkor
