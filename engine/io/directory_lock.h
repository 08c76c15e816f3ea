#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Holds a directory for one program at a time: an exclusive lock on a lock file inside it, taken
// without waiting. The system drops the lock when the program ends, however it ends.
class DirectoryLock {
public:
    // Throws std::runtime_error with a one-line reason when another program holds `dir`, or when
    // the lock file can't be made. `dir` must exist.
    explicit DirectoryLock(const std::filesystem::path& dir);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    static constexpr const char* kFileName = "velkor.lock";

    // Removes the directories in `parent` named `prefix`... that a program locked and left behind
    // when it died: one with our lock file that nobody holds. One without the lock file yet (a
    // program about to take it) and links are left alone. Answers how many went.
    static int RemoveAbandoned(const std::filesystem::path& parent, const std::string& prefix);

private:
    int fd_ = -1;
};

}  // namespace engine
