// Seeking in a long match's replay: three minutes of TestLab (two pilots fighting all along, the
// most events) and a whole six-pilot DodgeBall match (its clock and sudden death). Each seek jumps
// from one end of the match to a moment just before a keyframe (the most ticks to apply after
// one), so every one is a far seek. The bound is 200 ms for any moment; `worst_ms` is the slowest
// seek seen. Opening the file (reading, checking, building the keyframes) is measured apart.
#include "arbiter/game_arbiter.h"
#include "core/util/application_info.h"
#include "engine/log/log.h"
#include "engine/util/enum_names.h"
#include "scenes/replay/replay_seeker.h"
#include "scenes/replay/replay_tape.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/sim/match_simulator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace {

using namespace Velkor;
namespace fs = std::filesystem;

constexpr double kMatchSeconds = 180.0;

// Where the matches are taped, gone when the benchmarks end.
const fs::path& BenchDir() {
    static const struct Dir {
        fs::path path = fs::temp_directory_path() / ("velkor-replay-bench-" + std::to_string(::getpid()));
        ~Dir() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } dir;
    return dir.path;
}

// A match of `mode` up to three minutes long (a TestLab match never ends by itself).
fs::path TapeReplay(GameMode mode) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    const auto dir = BenchDir() / engine::EnumToString(mode);
    RuntimeOptions runtimeOptions;
    runtimeOptions.dataDir = dir / "data";
    runtimeOptions.newAccountId = "simulated-pilot";
    GameRuntime runtime(runtimeOptions);
    if (!runtime.RunStartUp()) return fs::path();
    SimulationOptions options;
    options.mode = mode;
    options.seed = 42;
    options.maxSeconds = kMatchSeconds;
    MatchSimulator simulator(runtime, options);
    ReplayTape tape;
    double seconds = 0.0;
    simulator.Begin(1);
    while (simulator.Step()) {
        engine::Application::Scope scope(runtime.app());
        auto* arbiter = GameArbiter::Instance();
        if (!arbiter || !arbiter->LastUpdatedGameRoomData()) continue;
        tape.Frame(seconds, *arbiter->LastUpdatedGameRoomData());
        seconds += MatchSimulator::kFrameTime;
    }
    simulator.End();
    ReplaySummary summary;
    summary.gameVersion = ApplicationVersion();
    summary.mode = engine::EnumToString(mode);
    summary.result = "Unfinished";
    const fs::path out = dir / "three-minutes.vreplay";
    std::string why;
    if (!ReplayFile::Write(out, tape.Take(summary), why)) return fs::path();
    return out;
}

const fs::path& LongReplay(GameMode mode) {
    static std::map<GameMode, fs::path> files;
    auto it = files.find(mode);
    if (it == files.end()) it = files.emplace(mode, TapeReplay(mode)).first;
    return it->second;
}

std::shared_ptr<const Replay> Open(benchmark::State& state, GameMode mode) {
    std::string why;
    auto replay = ReplayFile::Read(LongReplay(mode), ApplicationVersion(), why);
    if (!replay) {
        state.SkipWithError(("no replay to seek in: " + why).c_str());
        return nullptr;
    }
    return std::make_shared<const Replay>(std::move(*replay));
}

void BM_ReplayOpen(benchmark::State& state, GameMode mode) {
    for (auto _ : state) {
        auto replay = Open(state, mode);
        if (!replay) return;
        ReplaySeeker seeker(replay);
        benchmark::DoNotOptimize(seeker.tickCount());
    }
    state.counters["file_kB"] = double(fs::file_size(LongReplay(mode))) / 1000.0;
}
BENCHMARK_CAPTURE(BM_ReplayOpen, TestLab, GameMode::TestLab)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_ReplayOpen, DodgeBall, GameMode::DodgeBall)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReplaySeek(benchmark::State& state, GameMode mode) {
    auto replay = Open(state, mode);
    if (!replay) return;
    ReplaySeeker seeker(replay);
    const std::size_t keyframes = (seeker.tickCount() + ReplaySeeker::kTicksPerKeyframe - 1) / ReplaySeeker::kTicksPerKeyframe;
    double worst = 0.0;
    std::size_t k = 0;
    for (auto _ : state) {
        // Away to the far end first, untimed, so the seek starts from nowhere near its moment.
        state.PauseTiming();
        const std::size_t keyframe = keyframes - 1 - (k++ % keyframes);
        seeker.Show(keyframe > keyframes / 2 ? 0 : seeker.tickCount() - 1);
        const std::size_t tick = std::min(seeker.tickCount() - 1, (keyframe + 1) * ReplaySeeker::kTicksPerKeyframe - 1);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(seeker.ShowAt(seeker.SecondsOf(tick)));
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["worst_ms"] = worst;
    state.counters["match_s"] = seeker.lengthSeconds();
    state.counters["bound_ms"] = 200.0;
}
BENCHMARK_CAPTURE(BM_ReplaySeek, TestLab, GameMode::TestLab)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_ReplaySeek, DodgeBall, GameMode::DodgeBall)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
