// The match's frames against the driver's floor, side by side in one run: `velkor play --stats`
// (a real autopiloted match, as a player runs it) and a floor drawn here on the same driver: about
// as many triangles in 30 draw calls, no post-processing, waiting for the driver every frame.
// Counters: each one's median frame (ms), their ratio, and the match's peak memory (MiB).
// Run pinned, as the machine may be shared: taskset -c 0-3 velkor_bench --benchmark_filter=Floor
#include "engine/platform/window.h"
#include "engine/render/gl_render_device.h"
#include "tests/support/velkor_program.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 300;
constexpr int kFloorDraws = 30;

const char* const kModes[] = {"TeamSoccer", "DodgeBall", "LastManStanding"};

struct MatchFigures {
    double medianMs = 0.0;
    double peakMiB = 0.0;
};

std::optional<MatchFigures> PlayMatch(const char* mode, int width, int height, std::string& error) {
    const std::string args = std::string("play --mode ") + mode + " --seed 3 --autopilot --frames " + std::to_string(kFrames) +
                             " --stats --size " + std::to_string(width) + "x" + std::to_string(height);
    auto [code, out] = velkor::testing::RunVelkor(args, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    const auto start = out.rfind("{\"frames\"");
    if (code != 0 || start == std::string::npos) {
        error = "velkor play failed: " + out.substr(0, 200);
        return std::nullopt;
    }
    const auto line = nlohmann::json::parse(out.substr(start, out.find('\n', start) - start), nullptr, false);
    if (line.is_discarded()) {
        error = "velkor play's figures did not parse";
        return std::nullopt;
    }
    return MatchFigures{line.value("medianMs", 0.0), line.value("peakMiB", 0.0)};
}

// The floor's median frame: a ground that fills the view and 29 spheres of about 150 triangles
// each, each its own mesh so each is its own draw call, cleared, drawn and waited for every frame.
std::optional<double> DrawFloor(int width, int height, std::int64_t& triangles, std::string& error) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = engine::Window::Open({"floor", width, height, false, false, false}, error);
    auto device = window ? engine::GlRenderDevice::Create(error) : nullptr;
    if (!device) return std::nullopt;
    device->SetPostProcessing(0);
    std::vector<engine::MeshHandle> meshes;
    meshes.push_back(device->CreateMesh(engine::MakeBox({400.0f, 1.0f, 400.0f})));
    for (int i = 1; i < kFloorDraws; ++i) meshes.push_back(device->CreateMesh(engine::MakeSphere(2.5f, 8, 10)));
    engine::Material lit(engine::ShaderKind::Lit, engine::RenderQueue::Opaque, glm::vec4(0.8f, 0.8f, 0.9f, 1.0f));
    engine::FrameSetup setup;
    setup.width = window->drawableWidth();
    setup.height = window->drawableHeight();
    setup.camera.aspect = float(setup.width) / float(setup.height);
    setup.camera.LookAt({0, 40, -20}, {0, 0, 0}, {0, 1, 0});
    std::vector<double> frames;
    for (int f = 0; f < kFrames; ++f) {
        const auto start = Clock::now();
        device->TimeNextFrameByPass();  // its waits are the floor's wait for the driver
        device->BeginFrame(setup);
        device->Submit(meshes[0], lit, glm::translate(glm::mat4(1.0f), {0.0f, -3.0f, 0.0f}));
        for (int i = 1; i < kFloorDraws; ++i)
            device->Submit(meshes[std::size_t(i)], lit, glm::translate(glm::mat4(1.0f), {float(i % 6) * 7.0f - 17.5f, 0.0f, float(i / 6) * 7.0f - 14.0f}));
        triangles = device->EndFrame().triangles;
        window->Present();
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    for (auto m : meshes) device->DestroyMesh(m);
    std::nth_element(frames.begin(), frames.begin() + std::ptrdiff_t(frames.size() / 2), frames.end());
    return frames[frames.size() / 2];
}

void BM_MatchAgainstFloor(benchmark::State& state) {
    const char* mode = kModes[state.range(0)];
    const int width = int(state.range(1)), height = int(state.range(2));
    std::string error;
    for (auto _ : state) {
        std::int64_t triangles = 0;
        const auto floor = DrawFloor(width, height, triangles, error);
        const auto match = floor ? PlayMatch(mode, width, height, error) : std::nullopt;
        if (!match) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.counters["matchMs"] = match->medianMs;
        state.counters["floorMs"] = *floor;
        state.counters["ratio"] = *floor > 0.0 ? match->medianMs / *floor : 0.0;
        state.counters["peakMiB"] = match->peakMiB;
        state.counters["floorTriangles"] = double(triangles);
    }
    state.SetLabel(mode);
}

BENCHMARK(BM_MatchAgainstFloor)
    ->ArgsProduct({{0, 1, 2}, {1280}, {720}})
    ->Args({0, 1920, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
