/*
 * Reads and replaces whole files, and works out where the player's data and config directories
 * are. A write goes through a temporary in the target's own directory, which is filled, flushed
 * and renamed into place before the directory itself is flushed. The temporary's suffix and random
 * length are shared constants, because RemoveStaleTemporaries recognises leftovers by them.
 */
#include "engine/io/files.h"

#include "engine/log/log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // write may take fewer bytes than asked: if 4 of 10 go out, the next pass offers the
        // remaining 6.
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Flushes the directory entry, so that a rename just made survives a power loss. This is best
// effort: errors are ignored. An empty path, the parent of a bare file name, means the current
// directory.
void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new file of our own beside `path` (never an existing name, never through a link); -1 on failure.
constexpr std::string_view kTemporarySuffix = ".tmp-";
constexpr std::size_t kTemporaryRandomChars = 6;  // mkostemp's XXXXXX

int CreateTemporaryBeside(const fs::path& path, std::string& name) {
    name = path.string() + std::string(kTemporarySuffix) + std::string(kTemporaryRandomChars, 'X');
    // mkostemp overwrites the X's in place, so `name` then holds the real path for the caller to
    // rename or unlink.
    return ::mkostemp(name.data(), O_CLOEXEC);
}

bool Refuse(std::string* why, const fs::path& path, const std::string& reason) {
    Log::Error("[Files:WriteFileAtomically] can't write {0}: {1}", path.string(), reason);
    if (why) *why = reason;
    return false;
}

}  // namespace

bool CanCreateFilesIn(const fs::path& dir) {
    std::string name;
    const int fd = CreateTemporaryBeside(dir / ".velkor-write-test", name);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(name.c_str());
    return true;
}

bool WriteFileAtomically(const fs::path& path, std::string_view contents, std::string* why) {
    std::error_code ec;
    const auto type = fs::symlink_status(path, ec).type();
    // A type of none means the status call itself failed. It is let through so that creating the
    // temporary can report the actual error.
    if (type != fs::file_type::not_found && type != fs::file_type::regular && type != fs::file_type::symlink &&
        type != fs::file_type::none)
        return Refuse(why, path, "it is not a regular file");
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::string tmp;
    const int fd = CreateTemporaryBeside(path, tmp);
    if (fd < 0) return Refuse(why, path, std::strerror(errno));
    // The contents must reach the disk before the rename does, or a crash could leave the new name
    // on an incomplete file.
    const bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        // When the write succeeded, the rename set errno; otherwise the reason is the one saved
        // before close.
        const int failed = ok ? errno : err;
        ::unlink(tmp.c_str());
        return Refuse(why, path, std::strerror(failed));
    }
    SyncDirectory(path.parent_path());
    return true;
}

void RemoveStaleTemporaries(const fs::path& path) {
    const std::string prefix = path.filename().string() + std::string(kTemporarySuffix);
    std::error_code ec;
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "prefs.json" the prefix "prefs.json.tmp-" has 15 characters, so a match has exactly
        // 21; "prefs.json.tmp-old" is left alone.
        if (name.size() != prefix.size() + kTemporaryRandomChars || name.rfind(prefix, 0) != 0) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError))
            Log::Info("[Files:RemoveStaleTemporaries] removed {0}, left by an interrupted write", it->path().string());
    }
}

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file sets failbit on `ss`, not on `in`, so it reads as an empty string rather than
    // as none.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

UserPaths UserPaths::Resolve(const std::optional<fs::path>& dataDirOverride) {
    if (dataDirOverride) return InDirectory(*dataDirOverride);
    // A variable set to an empty string counts as unset, here and for those below.
    if (const char* env = std::getenv("VELKOR_DATA_DIR"); env && *env) return InDirectory(env);
    const char* home = std::getenv("HOME");
    const fs::path homeDir = home && *home ? fs::path(home) : fs::temp_directory_path();
    const char* xdgData = std::getenv("XDG_DATA_HOME");
    const char* xdgConfig = std::getenv("XDG_CONFIG_HOME");
    UserPaths paths;
    paths.dataDir = (xdgData && *xdgData ? fs::path(xdgData) : homeDir / ".local/share") / "velkor";
    paths.configDir = (xdgConfig && *xdgConfig ? fs::path(xdgConfig) : homeDir / ".config") / "velkor";
    return paths;
}

}  // namespace engine
