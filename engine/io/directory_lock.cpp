/*
 * Holds a directory by keeping a descriptor open on a flock-ed file inside it. The constructor
 * ends with the lock held or throws, so a constructed object owns the lock until its destructor
 * closes the descriptor. RemoveAbandoned reuses the constructor as a test: a throw means skip this
 * directory, success means its former owner is gone.
 */
#include "engine/io/directory_lock.h"

#include "engine/log/log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

DirectoryLock::DirectoryLock(const std::filesystem::path& dir) {
    const auto file = dir / kFileName;
    // Never through a link: the lock file is ours, and it stays empty.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw std::runtime_error("can't lock the data directory " + dir.string() + ": " + std::strerror(errno));
    int rc;
    while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        // Saved first, because close may overwrite errno. The close is done by hand since a
        // constructor that throws never gets its destructor run.
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        if (err == EWOULDBLOCK)
            throw std::runtime_error("the data directory " + dir.string() + " is in use by another velkor program");
        throw std::runtime_error("can't lock the data directory " + dir.string() + ": " + std::strerror(err));
    }
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

int DirectoryLock::RemoveAbandoned(const std::filesystem::path& parent, const std::string& prefix) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->path().filename().string().rfind(prefix, 0) != 0 || it->is_symlink(typeError) || !it->is_directory(typeError))
            continue;
        // Checked before the probe, whose O_CREAT would otherwise make the missing lock file.
        if (!fs::is_regular_file(fs::symlink_status(it->path() / kFileName, typeError))) continue;
        try {
            DirectoryLock probe(it->path());  // taken: nobody holds it any more
        } catch (const std::runtime_error&) {
            continue;
        }
        std::error_code removeError;
        // On failure remove_all returns the largest uintmax_t, which is also above 0, so the error
        // code has to be tested too.
        if (fs::remove_all(it->path(), removeError) > 0 && !removeError) {
            Log::Info("[DirectoryLock:RemoveAbandoned] removed {0}, left by a program that did not finish", it->path().string());
            ++removed;
        }
    }
    return removed;
}

}  // namespace engine
