/*
 * Walks two JSON values side by side and appends a (path, new value) pair wherever they part,
 * going down only into subtrees that differ. DiffJson starts at the root and DiffJsonAt at a given
 * path; both hand over to Diff, which recurses until the depth runs out or a node has to go whole.
 */
#include "scenes/rooms/room_diff.h"

namespace Velkor {
namespace {

using Changes = std::vector<std::pair<std::string, nlohmann::json>>;

std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "/" + key; }

// `before` and `after` differ; paths are built only for what does.
void Diff(const nlohmann::json& before, const nlohmann::json& after, const std::string& path, int depth, Changes& out) {
    const bool sameKind = before.type() == after.type() && (after.is_object() || after.is_array());
    // No pair can drop a list element, so [1,2,3] turning into [1,2] gives the whole new list. A
    // root that is not an object goes whole under the empty path.
    if (depth <= 0 || !sameKind || (after.is_array() && after.size() < before.size()) || (path.empty() && !after.is_object())) {
        out.emplace_back(path, after);
        return;
    }
    static const nlohmann::json missing;
    if (after.is_object()) {
        // Both hold their members in key order: one walk through the two, no lookups.
        auto b = before.begin();
        auto a = after.begin();
        while (a != after.end() || b != before.end()) {
            if (b == before.end() || (a != after.end() && a.key() < b.key())) {
                // A new member holding null is left out: in a pair, null already stands for a
                // removed member.
                if (!a->is_null()) Diff(missing, *a, Join(path, a.key()), depth - 1, out);
                ++a;
            } else if (a == after.end() || b.key() < a.key()) {
                if (!b->is_null()) out.emplace_back(Join(path, b.key()), nullptr);
                ++b;
            } else {
                if (*b != *a) Diff(*b, *a, Join(path, a.key()), depth - 1, out);
                ++a;
                ++b;
            }
        }
        return;
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        const nlohmann::json& then = i < before.size() ? before[i] : missing;
        // An element past the old end is compared with null, so it goes out whole under its index.
        if (then != after[i]) Diff(then, after[i], Join(path, std::to_string(i)), depth - 1, out);
    }
}

}  // namespace

Changes DiffJson(const nlohmann::json& before, const nlohmann::json& after, int maxDepth) {
    Changes out;
    DiffJsonAt(before, after, "", maxDepth, out);
    return out;
}

void DiffJsonAt(const nlohmann::json& before, const nlohmann::json& after, const std::string& path, int depth,
                Changes& out) {
    if (before != after) Diff(before, after, path, depth, out);
}

}  // namespace Velkor
