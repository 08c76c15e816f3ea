/*
 * Plays matches without a person and prints one JSON line for each on stdout. RunSim has Validate
 * turn the command line's options into a SimulationOptions before anything is created, then starts
 * a GameRuntime on the data directory and hands both to a MatchSimulator. The seed, progress,
 * errors and closing summary go to stderr, so stdout holds only the results. A stop signal just
 * sets a flag that the simulator polls through stopRequested; the temporary directory is removed
 * before the signal is raised again. Exit codes are 0 for success, 1 for a failed run and 2 for
 * refused arguments.
 */
#include "ai/ai_player_base.h"
#include "apps/commands/commands.h"
#include "apps/commands/temporary_data_dir.h"
#include "apps/commands/whole_number.h"
#include "engine/io/files.h"
#include "engine/log/log.h"
#include "engine/util/enum_names.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/sim/match_simulator.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace Velkor {
namespace fs = std::filesystem;

namespace {

// One clear line and exit code 2 for arguments that can't run.
struct BadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws BadArgument at the first option that can't be used. The match count is checked before the
// seed, whose upper limit is worked out from it.
SimulationOptions Validate(const SimOptions& in) {
    SimulationOptions out;
    auto mode = engine::TryParseEnum<GameMode>(in.mode);
    // None and Max are members of the enum, so their names could parse, but neither can be played.
    if (!mode || *mode == GameMode::None || *mode == GameMode::Max) throw BadArgument("unknown mode \"" + in.mode + "\"");
    // Its steps wait for a person's hands and panel buttons; a simulation would only run to its cap.
    if (*mode == GameMode::Tutorial) throw BadArgument("the Tutorial mode needs a person at the controls; it can't be simulated");
    out.mode = *mode;
    if (in.matches < 1) throw BadArgument("--matches must be at least 1");
    out.matches = in.matches;
    out.applyToProfile = in.applyToProfile;
    // The isfinite test is needed for NaN, which a plain `<= 0` would let through.
    if (!std::isfinite(in.maxSeconds) || in.maxSeconds <= 0) throw BadArgument("--max-seconds must be a finite positive number");
    out.maxSeconds = in.maxSeconds;
    // 0 leaves out.level as it was, so the range applies only to a level that was asked for.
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
        // One draw is an unsigned int, far below the 64-bit limit, so adding the match number
        // can't wrap and needs no check.
        out.seed = std::random_device{}();
    } else {
        // With 3 matches the largest seed accepted is 2^64-3: the matches then play 2^64-3, 2^64-2
        // and 2^64-1.
        const auto seed = ParseWholeNumber(in.seed);
        if (seed) out.seed = *seed;
        // Match i plays seed + i - 1; the last one must not wrap.
        if (!seed || out.seed > std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(out.matches - 1))
            throw BadArgument("--seed must be a whole number from 0 to " +
                              std::to_string(std::numeric_limits<std::uint64_t>::max() -
                                             static_cast<std::uint64_t>(out.matches - 1)));
    }
    if (!in.recordDir.empty()) {
        // Checked here, made only once the data directory was accepted: a refused run leaves nothing.
        fs::path existing = fs::absolute(in.recordDir);
        // Climbs to the nearest ancestor that exists, because that is where the missing
        // directories would be made. For /data/a/b with only /data present, /data is tested. The
        // climb ends at the root, which has no relative part, and a plain file found on the way is
        // refused by is_directory.
        std::error_code ec;
        while (!fs::exists(existing, ec) && existing.has_relative_path()) existing = existing.parent_path();
        if (!fs::is_directory(existing, ec) || !engine::CanCreateFilesIn(existing))
            throw BadArgument("can't write to the record directory " + in.recordDir);
        out.recordDir = in.recordDir;
    }
    return out;
}

// An error from create_directories is not looked at: the write test after it decides, and also
// covers a directory that existed already.
void PrepareRecordDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!engine::CanCreateFilesIn(dir)) throw BadArgument("can't write to the record directory " + dir.string());
}

// The handler may interrupt any instruction, so it only stores into this type, which the language
// allows it to write. 0 means no signal yet, as signal numbers start at 1.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) { stopSignal = signal; }

// SIGTERM and SIGINT end the run between frames, so the temporary directory is removed.
void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT}) ::sigaction(s, &action, nullptr);
}

// After cleaning up, ends the way the signal would have, so callers see why.
void ResendStopSignal() {
    // The default action must be restored first, or raise would only set the flag again. For
    // SIGINT and SIGTERM that action ends the process, so nothing after this call in RunSim runs.
    if (!stopSignal) return;
    const int s = stopSignal;
    std::signal(s, SIG_DFL);
    std::raise(s);
}

// Redraws one line by returning to its start, so it is drawn only on a terminal and not into a
// redirected log. 1 match of 4 fills 30 * 1 / 4 = 7 places and leaves 23 dots.
void Progress(int done, int total) {
    if (!::isatty(STDERR_FILENO) || total <= 0) return;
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
    if (options.seed.empty()) std::fprintf(stderr, "velkor sim: seed %llu\n", static_cast<unsigned long long>(sim.seed));
    const auto wallStart = std::chrono::steady_clock::now();
    const bool temporary = options.dataDir.empty();
    fs::path dataDir;
    int code = 0;
    double simulated = 0.0;
    CatchStopSignals();
    // Set before the simulator is built, since sim is passed to its constructor.
    sim.stopRequested = [] { return stopSignal != 0; };
    try {
        // Assigned inside the try: if no directory can be made, dataDir stays empty and the
        // removal below is skipped.
        dataDir = temporary ? FreshTemporaryDataDir("velkor-sim-") : fs::path(options.dataDir);
        RuntimeOptions runtimeOptions;
        runtimeOptions.dataDir = dataDir;
        if (temporary) runtimeOptions.newAccountId = "simulated-pilot";
        // Lives inside the try block, so it is destroyed before the temporary directory is
        // removed, after an exception too.
        GameRuntime runtime(runtimeOptions);
        if (!runtime.preferencesNotice().empty()) std::fprintf(stderr, "velkor sim: %s\n", runtime.preferencesNotice().c_str());
        if (!runtime.RunStartUp()) throw std::runtime_error(runtime.FailureReason());
        if (sim.recordDir) PrepareRecordDir(*sim.recordDir);
        MatchSimulator simulator(runtime, sim);
        for (int i = 1; i <= sim.matches; ++i) {
            const auto line = simulator.RunMatch(i);
            std::printf("%s\n", line.dump().c_str());
            // Flushed for each match, so a program reading through a pipe gets each result as it
            // is finished.
            std::fflush(stdout);
            Progress(i, sim.matches);
        }
        simulated = simulator.simulatedSeconds();
    } catch (const BadArgument& e) {
        std::fprintf(stderr, "velkor sim: %s\n", e.what());
        code = 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkor sim: %s\n", e.what());
        code = 1;
    }
    if (temporary && !dataDir.empty()) {
        // A failed removal is ignored and leaves the exit code as the run set it.
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    ResendStopSignal();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (code == 0)
        std::fprintf(stderr, "velkor sim: %d matches, %.1f simulated s, %.2f wall s, %.0fx real time\n", sim.matches, simulated,
                     wall, wall > 0 ? simulated / wall : 0.0);
    return code;
}

}  // namespace Velkor
