#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes `contents` so that a crash at any moment leaves either the old file or the new one:
// a temporary beside it, flushed to disk, then renamed over it. False (and an error line) on failure.
// The temporary is a new file of its own: a link or a file already there under a like name is never
// followed or truncated, and a link at `path` is replaced, not written through. Anything else already
// at `path` that is not a regular file (a device, a directory, a pipe) is refused, never replaced.
// `why`, when given, says what went wrong in a few words.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string* why = nullptr);
// Removes the temporaries a write of `path` left behind when its program was killed mid-write
// (regular files named as WriteFileAtomically names them). For a file only one program writes.
void RemoveStaleTemporaries(const std::filesystem::path& path);
// Whether a new file can be made in `dir` (tried with a throwaway file of its own).
bool CanCreateFilesIn(const std::filesystem::path& dir);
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
