#pragma once

#include <filesystem>

namespace Velkor {

// The data directory whose replays the current application lists and keeps; empty: none (a
// program that keeps no replays).
std::filesystem::path ReplaysDataDir();
void SetReplaysDataDir(std::filesystem::path dataDir);

}  // namespace Velkor
