/*
 * Checks and measures a JSON value ahead of a write, touching no database. CheckValue throws on a
 * bad key or on nesting that goes too deep; UsageOf counts the rows and bytes the value would take
 * at a path. Both walk the tree with a vector of pointers into the caller's value, so that value
 * must not change during the call.
 */
#include "store/tree/tree_store.h"

#include "store/tree/cloud_error.h"

#include <vector>

namespace Velkor {

void TreeStore::CheckValue(const nlohmann::json& value) {
    // Without recursion: a value is outside data until checked, however deep it nests.
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        // Only containers use up a level: the outermost has depth 0 and counts as level 1. With a
        // limit of 32, 32 nested arrays around a number pass and a 33rd throws.
        if (depth + 1 > kMaxValueDepth)
            throw CloudError("a written value nests at most " + std::to_string(kMaxValueDepth) + " levels deep");
        if (node->is_object()) {
            for (auto it = node->begin(); it != node->end(); ++it) {
                std::string why;
                if (!DatabasePath::IsValidKey(it.key(), &why))
                    throw CloudError("invalid key \"" + it.key() + "\" in written value: " + why);
                pending.emplace_back(&it.value(), depth + 1);
            }
        } else {
            for (const auto& v : *node) pending.emplace_back(&v, depth + 1);
        }
    }
}

TreeStore::Usage TreeStore::UsageOf(const DatabasePath& path, const nlohmann::json& value) {
    // The rows a store would write, walked without recursion.
    Usage out;
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, path.text().size()}};
    while (!pending.empty()) {
        auto [node, pathBytes] = pending.back();
        pending.pop_back();
        ++out.nodes;
        out.bytes += static_cast<std::int64_t>(pathBytes);
        if (node->is_object()) {
            out.widest = std::max(out.widest, static_cast<std::int64_t>(node->size()));
            // A null member gets no row, so it is left out here. A child's path is its parent's
            // plus a slash and the key: {"k":1} at a 3-byte path costs 3 + 5 + 1 = 9 bytes.
            for (auto it = node->begin(); it != node->end(); ++it)
                if (!it.value().is_null()) pending.emplace_back(&it.value(), pathBytes + 1 + it.key().size());
        } else if (node->is_array()) {
            out.widest = std::max(out.widest, static_cast<std::int64_t>(node->size()));
            for (std::size_t i = 0; i < node->size(); ++i)
                pending.emplace_back(&(*node)[i], pathBytes + 1 + std::to_string(i).size());
        } else {
            out.bytes += static_cast<std::int64_t>(node->dump().size());
        }
    }
    return out;
}

}  // namespace Velkor
