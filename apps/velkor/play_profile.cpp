#include "apps/velkor/play_profile.h"

#include "apps/commands/temporary_data_dir.h"
#include "engine/io/directory_lock.h"
#include "presentation/shown_game.h"
#include "profile/user/user_manager.h"
#include "scenes/sim/match_simulator.h"
#include "services/desktop/desktop_notifier.h"

namespace Velkor {
namespace fs = std::filesystem;
namespace {

// The data directories of counted runs, in the system's temporary directory.
constexpr const char* kTemporaryDirPrefix = "velkor-play-";

// Frames (of 20 ms) the last save at exit may take: past a server's request time-out.
constexpr int kLastSaveFrames = 500;

}  // namespace

PlayProfile::PlayProfile(const PlayOptions& options, bool counted) {
    if (options.dataDir.empty() && counted) {
        // Those of counted runs that were killed before they could tidy up.
        engine::DirectoryLock::RemoveAbandoned(fs::temp_directory_path(), kTemporaryDirPrefix);
        temporary_ = FreshTemporaryDataDir(kTemporaryDirPrefix);
        options_.dataDir = temporary_;
    }
    if (!options.dataDir.empty()) options_.dataDir = options.dataDir;
    // A measured or replayed run in a fresh directory seats the same account every time, so its
    // room record repeats byte for byte.
    if (counted) options_.newAccountId = "pilot";
    options_.serverUrl = options.serverUrl;
    options_.offline = options.offline;
    options_.dressing = ShownGameDressing();
    options_.desktopNotifier = MakeDesktopNotifier;
}

PlayProfile::~PlayProfile() {
    if (temporary_.empty()) return;
    std::error_code ec;
    fs::remove_all(temporary_, ec);
}

std::optional<std::string> PlayProfile::SaveAtExit(GameRuntime& runtime) {
    runtime.RunUntil([] { return false; }, MatchSimulator::kFrameTime, 3);
    auto* users = UserManager::Instance();
    if (!users || !users->saveFailure()) return std::nullopt;
    auto last = users->SaveUserDataAsync();
    runtime.RunUntil([&] { return last.IsCompleted(); }, MatchSimulator::kFrameTime, kLastSaveFrames);
    if (last.IsCompleted() && last.Result()) return std::nullopt;
    return users->saveFailure().value_or("the store did not answer");
}

}  // namespace Velkor
