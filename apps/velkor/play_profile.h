#pragma once

#include "apps/commands/commands.h"
#include "scenes/runtime/game_runtime.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Velkor {

// Where a run of `velkor play` keeps the profile: the player's own, the directory named, or for a
// counted or replayed run (a measurement or a check) a fresh temporary one, removed at the end.
class PlayProfile {
public:
    PlayProfile(const PlayOptions& options, bool counted);
    ~PlayProfile();
    PlayProfile(const PlayProfile&) = delete;
    PlayProfile& operator=(const PlayProfile&) = delete;

    // The runtime's options for it (with the shown game's dressing and the desktop's notifier).
    RuntimeOptions runtimeOptions() const { return options_; }

    // The profile's last save goes out before the program does; one that still does not reach the
    // store is tried once more. Answers why it is unsaved, if it is.
    static std::optional<std::string> SaveAtExit(GameRuntime& runtime);

private:
    std::filesystem::path temporary_;
    RuntimeOptions options_;
};

}  // namespace Velkor
