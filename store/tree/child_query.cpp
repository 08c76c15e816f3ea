/*
 * Filters an object's children by comparing the member at a nested path in each with a wanted
 * value, copying the matches out whole.
 */
#include "store/tree/child_query.h"

namespace Velkor {

std::vector<std::pair<std::string, nlohmann::json>> ChildrenEqualTo(const nlohmann::json& all, const DatabasePath& child,
                                                                    const nlohmann::json& value) {
    std::vector<std::pair<std::string, nlohmann::json>> out;
    if (!all.is_object()) return out;
    for (auto it = all.begin(); it != all.end(); ++it) {
        const nlohmann::json* v = &it.value();
        // The lookup is const and can't add a missing key, so presence is tested first. With an
        // empty path the child itself is compared.
        for (const auto& key : child.keys()) {
            if (!v->is_object() || !v->contains(key)) {
                v = nullptr;
                break;
            }
            v = &(*v)[key];
        }
        if (v && *v == value) out.emplace_back(it.key(), it.value());
    }
    return out;  // nlohmann's objects iterate in key order
}

}  // namespace Velkor
