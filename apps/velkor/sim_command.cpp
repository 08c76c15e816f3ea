#include "apps/velkor/commands.h"

#include "engine/log/log.h"
#include "scenes/runtime/game_runtime.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace Velkor {
namespace fs = std::filesystem;

namespace {

// A simulation never touches the player's own profile unless told to.
fs::path FreshTemporaryDataDir() {
    std::string templ = (fs::temp_directory_path() / "velkor-sim-XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("can't create a temporary data directory");
    return templ;
}

}  // namespace

int RunSim(const SimOptions& options) {
    engine::Log::SetMinimumLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    try {
        const bool temporary = options.dataDir.empty();
        const fs::path dataDir = temporary ? FreshTemporaryDataDir() : fs::path(options.dataDir);
        bool ok = false;
        {
            GameRuntime runtime(RuntimeOptions{dataDir});
            ok = runtime.RunStartUp();
            const auto managers = runtime.InitializedManagers();
            if (ok) {
                std::printf("%s\n", fmt::format("start-up done: {0} managers ready ({1})", managers.size(),
                                                fmt::join(managers, ", ")).c_str());
            } else {
                std::fprintf(stderr, "velkor sim: start-up failed after %zu managers: %s\n", managers.size(),
                             runtime.StatusText().c_str());
            }
        }
        if (temporary) {
            std::error_code ec;
            fs::remove_all(dataDir, ec);
        }
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkor sim: %s\n", e.what());
        return 1;
    }
}

}  // namespace Velkor
