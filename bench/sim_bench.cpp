// The simulator's speed: simulated match seconds per wall second, one mode at a time, one core.
#include "engine/log/log.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/sim/match_simulator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace Velkor;

// The mode comes from the registrations below, one benchmark per mode.
void BM_Simulate(benchmark::State& state, GameMode mode) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    const auto dir = std::filesystem::temp_directory_path() / ("velkor-sim-bench-" + std::to_string(::getpid()));
    {
        RuntimeOptions runtimeOptions;
        runtimeOptions.dataDir = dir;
        runtimeOptions.newAccountId = "simulated-pilot";
        GameRuntime runtime(runtimeOptions);
        // The simulator is built on a runtime that has started. If start-up fails, the run is
        // reported as an error and no match is played.
        if (!runtime.RunStartUp()) {
            state.SkipWithError("start-up failed");
            return;
        }
        SimulationOptions options;
        options.mode = mode;
        options.seed = 42;
        MatchSimulator simulator(runtime, options);
        int match = 0;
        // Matches are numbered from 1 and the seed is fixed, so every run asks for the same
        // series.
        for (auto _ : state) simulator.RunMatch(++match);
        state.counters["simulated_s"] = benchmark::Counter(simulator.simulatedSeconds());
        // The same total as a rate: 600 simulated seconds over 2 measured seconds would show as
        // 300.
        state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulator.simulatedSeconds(), benchmark::Counter::kIsRate);
    }
    // The inner block has ended by now, so the runtime is destroyed before its data directory is
    // deleted.
    std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_Simulate, LastManStanding, GameMode::LastManStanding)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Simulate, TeamSoccer, GameMode::TeamSoccer)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_Simulate, DodgeBall, GameMode::DodgeBall)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
