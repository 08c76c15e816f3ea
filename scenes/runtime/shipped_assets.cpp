/*
 * Checks the shipped settings assets one by one and stops at the first that is missing, unreadable
 * or incomplete.
 */
#include "scenes/runtime/shipped_assets.h"

#include "engine/io/resources.h"

#include <nlohmann/json.hpp>

namespace Velkor {

std::optional<std::string> FindIncompleteShippedAsset(const std::vector<ShippedAsset>& assets) {
    for (const auto& shipped : assets) {
        if (!engine::Resources::Exists(shipped.path)) return "a shipped settings asset is missing: " + shipped.path;
        const auto asset = engine::Resources::Load(shipped.path);
        if (!asset) return "a shipped settings asset does not read: " + shipped.path;
        // An asset whose top level is not an object is reported as lacking its first listed
        // member.
        for (const auto& member : shipped.members)
            if (!asset->json->is_object() || !asset->json->contains(member))
                return "a shipped settings asset is incomplete: " + shipped.path + " has no \"" + member + "\"";
    }
    return std::nullopt;
}

}  // namespace Velkor
