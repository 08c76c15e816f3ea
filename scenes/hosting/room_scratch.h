#pragma once

#include <filesystem>

namespace Velkor {

// Where a server's rooms keep their applications' start-up files. Nothing there outlives the
// process, yet each room's start-up syncs its store and preferences to disk a score of times,
// which on a real disk costs the server's thread far more than the start-up itself: so the files
// go to memory-backed storage when the system has it, else below the server's data directory.
std::filesystem::path RoomScratchDir(const std::filesystem::path& dataDir);

}  // namespace Velkor
