/*
 * Plays a run of matches without a window. The arguments are checked first, then a runtime is
 * started over a data directory and a simulator plays the matches in turn. Each match gives one
 * line on stdout, while messages, progress and the closing summary go to stderr, so the results
 * can be piped. The exit code is 2 for bad arguments, 1 when start-up or a match throws, and 0
 * otherwise.
 */
#include "ai/ai_player_base.h"
#include "apps/velkor/commands.h"
#include "engine/log/log.h"
#include "engine/util/enum_names.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/sim/match_simulator.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace Velkor {
namespace fs = std::filesystem;

namespace {

// `mkdtemp` writes the chosen name over the X's in the string's own buffer, so `templ` is the
// finished path afterwards.
fs::path FreshTemporaryDataDir() {
    std::string templ = (fs::temp_directory_path() / "velkor-sim-XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("can't create a temporary data directory");
    return templ;
}

// One clear line and exit code 2 for arguments that can't run.
struct BadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws at the first argument that can't run. The record directory comes last because checking it
// touches the disk, so a bad mode or seed leaves nothing behind.
SimulationOptions Validate(const SimOptions& in) {
    SimulationOptions out;
    auto mode = engine::TryParseEnum<GameMode>(in.mode);
    if (!mode || *mode == GameMode::None || *mode == GameMode::Max) throw BadArgument("unknown mode \"" + in.mode + "\"");
    out.mode = *mode;
    if (in.matches < 0) throw BadArgument("--matches must not be negative");
    out.matches = in.matches;
    out.applyToProfile = in.applyToProfile;
    if (in.maxSeconds <= 0) throw BadArgument("--max-seconds must be positive");
    out.maxSeconds = in.maxSeconds;
    // 0 means no level was asked for, and the default in `SimulationOptions` stays.
    if (in.level != 0) {
        if (in.level < AIPlayerBase::MinLevel || in.level > AIPlayerBase::MaxLevel)
            throw BadArgument("--level must be between " + std::to_string(AIPlayerBase::MinLevel) + " and " +
                              std::to_string(AIPlayerBase::MaxLevel));
        out.level = in.level;
    }
    if (!in.character.empty()) {
        auto c = engine::TryParseEnum<CharacterId>(in.character);
        if (!c || *c == CharacterId::None) throw BadArgument("unknown character \"" + in.character + "\"");
        out.character = *c;
    }
    if (in.seed.empty()) {
        out.seed = std::random_device{}();
    } else {
        try {
            std::size_t used = 0;
            out.seed = std::stoull(in.seed, &used);
            // `stoull` stops at the first character it can't use: "12x" uses 2 of 3 and is
            // refused. The throw lands in the catch below, which gives every failure the same
            // message.
            if (used != in.seed.size()) throw std::invalid_argument("");
        } catch (const std::exception&) {
            throw BadArgument("--seed must be a non-negative whole number");
        }
    }
    if (!in.recordDir.empty()) {
        std::error_code ec;
        // The error is not looked at here: if the directory could not be made, opening the probe
        // file fails and reports it.
        fs::create_directories(in.recordDir, ec);
        const fs::path probe = fs::path(in.recordDir) / ".velkor-write-test";
        std::FILE* f = std::fopen(probe.c_str(), "w");
        if (!f) throw BadArgument("can't write to the record directory " + in.recordDir);
        std::fclose(f);
        fs::remove(probe, ec);
        out.recordDir = in.recordDir;
    }
    return out;
}

void Progress(int done, int total) {
    // Also keeps a zero total out of the division below.
    if (!::isatty(STDERR_FILENO) || total <= 0) return;
    // Whole-number division rounds down: 10 of 40 matches fills 7 of the 30 places.
    const int width = 30, filled = width * done / total;
    std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(width - filled), '.').c_str(), done, total);
    if (done == total) std::fprintf(stderr, "\n");
}

}  // namespace

int RunSim(const SimOptions& options) {
    engine::Log::SetMinimumLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Off);
    SimulationOptions sim;
    try {
        sim = Validate(options);
    } catch (const BadArgument& e) {
        std::fprintf(stderr, "velkor sim: %s\n", e.what());
        return 2;
    }
    // Only a drawn seed is printed, so that the run can be repeated with `--seed`.
    if (options.seed.empty()) std::fprintf(stderr, "velkor sim: seed %llu\n", static_cast<unsigned long long>(sim.seed));
    const auto wallStart = std::chrono::steady_clock::now();
    const bool temporary = options.dataDir.empty();
    fs::path dataDir;
    int code = 0;
    double simulated = 0.0;
    try {
        dataDir = temporary ? FreshTemporaryDataDir() : fs::path(options.dataDir);
        RuntimeOptions runtimeOptions;
        runtimeOptions.dataDir = dataDir;
        if (temporary) runtimeOptions.newAccountId = "simulated-pilot";
        // The runtime and the simulator live inside the try block, so both are gone before the
        // temporary directory is deleted.
        GameRuntime runtime(runtimeOptions);
        if (!runtime.RunStartUp()) throw std::runtime_error(runtime.FailureReason());
        MatchSimulator simulator(runtime, sim);
        for (int i = 1; i <= sim.matches; ++i) {
            const auto line = simulator.RunMatch(i);
            std::printf("%s\n", line.dump().c_str());
            // Flushed per match, so a reader on a pipe gets each result as it ends.
            std::fflush(stdout);
            Progress(i, sim.matches);
        }
        simulated = simulator.simulatedSeconds();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkor sim: %s\n", e.what());
        code = 1;
    }
    // The path is still empty when making the directory failed, and a directory the caller named
    // is never deleted.
    if (temporary && !dataDir.empty()) {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::fprintf(stderr, "velkor sim: %d matches, %.1f simulated s, %.2f wall s, %.0fx real time\n", sim.matches, simulated,
                 wall, wall > 0 ? simulated / wall : 0.0);
    return code;
}

}  // namespace Velkor
