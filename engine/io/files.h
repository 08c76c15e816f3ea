#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes `contents` so that a crash at any moment leaves either the old file or the new one:
// a temporary beside it, flushed to disk, then renamed over it. False (and an error line) on failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Where the player's data lives: --data-dir, else VELKOR_DATA_DIR, else $XDG_DATA_HOME/velkor
// (~/.local/share/velkor). Preferences live in the config directory, or in the data directory when
// one was given explicitly, so a tool run against a data directory never touches the player's own.
struct UserPaths {
    std::filesystem::path dataDir;
    std::filesystem::path configDir;

    static UserPaths Resolve(const std::optional<std::filesystem::path>& dataDirOverride);
    static UserPaths InDirectory(const std::filesystem::path& dir) { return {dir, dir}; }
};

}  // namespace engine
