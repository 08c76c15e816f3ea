#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Velkor {

// A settings asset the game ships, and the members of its top-level object. Every one is needed:
// a setting with a default is left out of the shipped file, not shipped and then optional.
struct ShippedAsset {
    std::string path;  // "Settings/Characters/Bomber"
    std::vector<std::string> members;
};

// Every shipped asset, as the build found them (made from the settings tree).
const std::vector<ShippedAsset>& ShippedAssets();

// The first shipped asset that is missing under the resources root, does not read, or lacks a
// member, in one line for a person; none when all are whole.
std::optional<std::string> FindIncompleteShippedAsset(const std::vector<ShippedAsset>& assets = ShippedAssets());

}  // namespace Velkor
