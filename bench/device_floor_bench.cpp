// The match's frames against the driver's floor, side by side in one run: `velkor play --stats`
// (a real autopiloted match, as a player runs it, at a chosen graphic quality) and `velkor_floor`
// (bench/floor: about as many triangles in 30 draw calls, no post-processing, waiting for the
// driver every frame), each its own process on the same driver. Counters: each one's median frame
// (ms), their ratio and the match's peak memory (MiB); and the title's first frame against the
// floor's, both from the program's start.
// Run pinned, as the machine may be shared: taskset -c 0-3 velkor_bench --benchmark_filter=Floor
#include "tests/support/velkor_program.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

constexpr int kFrames = 300;
constexpr const char* kOffscreen = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

const char* const kModes[] = {"TeamSoccer", "DodgeBall", "LastManStanding"};

// The last line of figures a program printed; nothing when it failed.
std::optional<nlohmann::json> Figures(const std::pair<int, std::string>& run, std::string& error) {
    const auto& [code, out] = run;
    const auto start = out.rfind("{\"frames\"");
    if (code != 0 || start == std::string::npos) {
        error = "the run failed: " + out.substr(0, 200);
        return std::nullopt;
    }
    auto line = nlohmann::json::parse(out.substr(start, out.find('\n', start) - start), nullptr, false);
    if (line.is_discarded()) {
        error = "its figures did not parse";
        return std::nullopt;
    }
    return line;
}

std::optional<nlohmann::json> DrawFloor(int width, int height, int frames, std::string& error) {
    const auto floor = velkor::testing::VelkorProgram().parent_path() / "velkor_floor";
    return Figures(velkor::testing::RunCommand(std::string(kOffscreen) + " " + floor.string() + " " + std::to_string(width) + " " +
                                               std::to_string(height) + " " + std::to_string(frames)),
                   error);
}

// `args` after `velkor play`, in a fresh data directory whose preferences ask for `quality`.
std::optional<nlohmann::json> Play(const std::string& args, int quality, std::string& error) {
    std::string dir = (std::filesystem::temp_directory_path() / "velkor-floor-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        error = "no temporary data directory";
        return std::nullopt;
    }
    std::ofstream(dir + "/preferences.json") << "{\"GraphicQuality\": " << quality << "}";
    auto figures = Figures(velkor::testing::RunVelkor("play " + args + " --stats --data-dir " + dir, kOffscreen), error);
    std::filesystem::remove_all(dir);
    return figures;
}

// The game's figure `name` beside the floor's, and their ratio.
void Beside(benchmark::State& state, const std::string& name, double gameMs, double floorMs) {
    state.counters[name + "Ms"] = gameMs;
    state.counters["floorMs"] = floorMs;
    state.counters["ratio"] = floorMs > 0.0 ? gameMs / floorMs : 0.0;
}

std::string SizeArgs(int width, int height) { return " --size " + std::to_string(width) + "x" + std::to_string(height); }

void BM_MatchAgainstFloor(benchmark::State& state) {
    const char* mode = kModes[state.range(0)];
    const int width = int(state.range(1)), height = int(state.range(2)), quality = int(state.range(3));
    std::string error;
    for (auto _ : state) {
        const auto floor = DrawFloor(width, height, kFrames, error);
        const auto match = floor ? Play(std::string("--mode ") + mode + " --seed 3 --autopilot --frames " + std::to_string(kFrames) +
                                            SizeArgs(width, height),
                                        quality, error)
                                 : std::nullopt;
        if (!match) {
            state.SkipWithError(error.c_str());
            return;
        }
        Beside(state, "match", match->value("medianMs", 0.0), floor->value("medianMs", 0.0));
        state.counters["peakMiB"] = match->value("peakMiB", 0.0);
        state.counters["floorTriangles"] = floor->value("triangles", 0.0);
    }
    state.SetLabel(std::string(mode) + " quality " + std::to_string(quality));
}

BENCHMARK(BM_MatchAgainstFloor)
    ->ArgsProduct({{0, 1, 2}, {1280}, {720}, {2, 0}})
    ->ArgsProduct({{0, 1, 2}, {1920}, {1080}, {2, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// What a person waits for when the game starts: the title's first frame against the floor's first.
void BM_TitleFirstFrameAgainstFloor(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        const auto floor = DrawFloor(1280, 720, 1, error);
        const auto title = floor ? Play("--frames 1" + SizeArgs(1280, 720), 2, error) : std::nullopt;
        if (!title) {
            state.SkipWithError(error.c_str());
            return;
        }
        Beside(state, "title", title->value("firstFrameMs", 0.0), floor->value("firstFrameMs", 0.0));
        state.counters["titlePeakMiB"] = title->value("peakMiB", 0.0);
        state.counters["floorPeakMiB"] = floor->value("peakMiB", 0.0);
    }
}

BENCHMARK(BM_TitleFirstFrameAgainstFloor)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
