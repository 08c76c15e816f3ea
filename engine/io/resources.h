#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Packaged JSON assets by path: "Settings/Skills/Laser" is the file settings/Skills/Laser.json of
// the resource tree. The tree is found through VELKOR_RESOURCES, else next to the executable.
namespace Resources {

struct Asset {
    std::string name;  // file name without ".json"
    std::shared_ptr<const nlohmann::json> json;
};

void SetRoot(const std::filesystem::path& root);
const std::filesystem::path& Root();

// The asset at `path`, or none when it is missing, unreadable or not valid JSON (logged).
std::optional<Asset> Load(const std::string& path);
// Whether a file stands at `path`, readable or not.
bool Exists(const std::string& path);
// Every asset directly under the folder `path`, ordered by file name. Files that do not read are
// left out (logged) and, when `unreadable` is given, their file names are added to it.
std::vector<Asset> LoadAll(const std::string& path, std::vector<std::string>* unreadable = nullptr);
// The first file of the whole tree, in path order, that is not readable JSON, with the reason in
// one line; none when every file reads.
std::optional<std::string> FindUnreadable();

}  // namespace Resources
}  // namespace engine
