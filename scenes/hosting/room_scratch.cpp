#include "scenes/hosting/room_scratch.h"

#include <functional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Velkor {

std::filesystem::path RoomScratchDir(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    const fs::path memory = "/dev/shm";
    std::error_code ec;
    if (fs::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0) {
        // One server per data directory: named after it, a crashed run's files go at the next start.
        const fs::path absolute = fs::weakly_canonical(fs::absolute(dataDir, ec), ec);
        return memory / ("velkor-rooms-" + std::to_string(std::hash<std::string>{}(absolute.string())));
    }
    return dataDir / "rooms";
}

}  // namespace Velkor
