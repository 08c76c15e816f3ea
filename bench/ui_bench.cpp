// The interface's cost per frame on the busy sample screen: layout alone, and layout with the
// drawing into the canvas (text laid out, quads regrouped by texture).
#include "engine/render/render_device.h"
#include "engine/ui/ui_root.h"
#include "tests/engine/ui/sample_screen.h"

#include <benchmark/benchmark.h>

namespace {

void BM_UiLayout(benchmark::State& state) {
    engine::NullRenderDevice device;
    engine::ui::UiRoot ui(device);
    ui.SetScreen({1280, 720});
    velkor::testing::BuildSampleScreen(ui.safeArea());
    for (auto _ : state) {
        ui.Layout();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UiLayout);

void BM_UiLayoutAndDraw(benchmark::State& state) {
    engine::NullRenderDevice device;
    engine::ui::UiRoot ui(device);
    ui.SetScreen({1280, 720});
    const auto screen = velkor::testing::BuildSampleScreen(ui.safeArea());
    ui.SetFocus(screen.play);
    engine::Canvas canvas;
    for (auto _ : state) {
        canvas.Clear();
        ui.Update(1.0f / 60.0f);
        ui.Draw(canvas);
        benchmark::DoNotOptimize(canvas.quads().data());
    }
    state.counters["quads"] = ui.lastDraw().quads;
    state.counters["drawCalls"] = ui.lastDraw().batches;
}
BENCHMARK(BM_UiLayoutAndDraw);

}  // namespace
