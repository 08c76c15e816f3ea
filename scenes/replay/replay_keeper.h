#pragma once

#include "scenes/replay/replay_file.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Velkor {

// How many replays are kept, and how big they may be together.
struct ReplayLimits {
    std::size_t kept = 20;
    std::uintmax_t totalBytes = std::uintmax_t{64} << 20;  // a few hundred long matches' worth
};

// The last matches' replays in the data directory's "replays" folder, as many and as big together
// as the limits allow; the oldest go first. Files there that are not replays are left alone.
class ReplayKeeper {
public:
    static constexpr const char* kExtension = ".vreplay";

    explicit ReplayKeeper(std::filesystem::path dataDir, ReplayLimits limits = {})
        : dir_(std::move(dataDir) / "replays"), limits_(limits) {}

    struct Entry {
        std::filesystem::path path;
        ReplaySummary summary;
        std::uintmax_t bytes = 0;
    };
    // Newest first.
    std::vector<Entry> List() const;
    // Writes the replay and makes room for it; the file's path, or empty with `why`.
    std::filesystem::path Keep(const Replay& replay, std::string& why);

    const std::filesystem::path& dir() const { return dir_; }

private:
    void Prune(const std::filesystem::path& kept);
    std::filesystem::path dir_;
    ReplayLimits limits_;
};

}  // namespace Velkor
