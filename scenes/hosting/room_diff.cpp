/*
 * Walks two JSON trees together from the root, going down only where they differ and spending one
 * level of depth per step, with an object's removed members listed after its changed ones.
 */
#include "scenes/hosting/room_diff.h"

namespace Velkor {
namespace {

using Changes = std::vector<std::pair<std::string, nlohmann::json>>;

std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "/" + key; }

// `before` and `after` differ; paths are built only for what does.
void Diff(const nlohmann::json& before, const nlohmann::json& after, const std::string& path, int depth, Changes& out) {
    const bool sameKind = before.type() == after.type() && (after.is_object() || after.is_array());
    // From a depth of 3, "players/3/dynamic" is reached at 0 and goes whole. A shortened list must
    // go whole too: the index loop below visits only the entries of `after` and would never
    // mention the lost tail.
    if (depth <= 0 || !sameKind || (after.is_array() && after.size() < before.size()) || (path.empty() && !after.is_object())) {
        out.emplace_back(path, after);
        return;
    }
    // Null stands for absent, so a member that appears as null is no change, while any other new
    // value differs in kind from null and goes out whole.
    static const nlohmann::json missing;
    if (after.is_object()) {
        for (auto it = after.begin(); it != after.end(); ++it) {
            auto was = before.find(it.key());
            const nlohmann::json& then = was == before.end() ? missing : *was;
            if (then != it.value()) Diff(then, it.value(), Join(path, it.key()), depth - 1, out);
        }
        // A member that was already null counts as absent, so its removal is not reported.
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!after.contains(it.key()) && !it.value().is_null()) out.emplace_back(Join(path, it.key()), nullptr);
        return;
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        const nlohmann::json& then = i < before.size() ? before[i] : missing;
        if (then != after[i]) Diff(then, after[i], Join(path, std::to_string(i)), depth - 1, out);
    }
}

}  // namespace

Changes DiffJson(const nlohmann::json& before, const nlohmann::json& after, int maxDepth) {
    Changes out;
    if (before != after) Diff(before, after, "", maxDepth, out);
    return out;
}

}  // namespace Velkor
