/*
 * Reads whole files, replaces files in one step and works out where user data and settings live. A
 * write fills a uniquely named temporary next to the target, syncs it, renames it over the target
 * and then syncs the directory. The writability probe uses the same temporary helper. Read and
 * write failures come back as an empty optional or false, and of these only the atomic write logs.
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

// write may accept fewer bytes than asked, so the view moves on by what was taken: 10 bytes with 4
// written leaves 6 for the next call.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A rename changes the directory, so the directory needs its own sync to keep the new name through
// a power loss. Best effort, as the new file is already in place.
void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new file of our own beside `path` (never an existing name, never through a link); -1 on failure.
int CreateTemporaryBeside(const fs::path& path, std::string& name) {
    // mkostemp fills in the X's in place, so `name` ends up as the real path. Sharing the target's
    // directory lets the later rename replace it atomically.
    name = path.string() + ".tmp-XXXXXX";
    return ::mkostemp(name.data(), O_CLOEXEC);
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

bool WriteFileAtomically(const fs::path& path, std::string_view contents) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::string tmp;
    const int fd = CreateTemporaryBeside(path, tmp);
    if (fd < 0) {
        Log::Error("[Files:WriteFileAtomically] can't write {0}: {1}", path.string(), std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    const bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("[Files:WriteFileAtomically] can't write {0}: {1}", path.string(),
                   std::strerror(ok ? errno : err));
        ::unlink(tmp.c_str());
        return false;
    }
    SyncDirectory(path.parent_path());
    return true;
}

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on `ss`, not on `in`, so it reads as an empty string rather
    // than none.
    if (in.bad()) return std::nullopt;
    return ss.str();
}

// The first source that is set wins, and a variable set to nothing counts as unset. With only
// HOME=/home/a this gives /home/a/.local/share/velkor and /home/a/.config/velkor.
UserPaths UserPaths::Resolve(const std::optional<fs::path>& dataDirOverride) {
    if (dataDirOverride) return InDirectory(*dataDirOverride);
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
