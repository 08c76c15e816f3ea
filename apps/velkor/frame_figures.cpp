/*
 * Collects the timings of a run's frames and sums them up as one JSON object. Add files each frame
 * under either the whole-frame figures or the per-pass ones, and Line takes medians and a
 * percentile of what was gathered. PassTimesText stands apart and formats a single frame's pass
 * times.
 */
#include "apps/velkor/frame_figures.h"

#include "core/util/percentile.h"
#include "core/util/process_memory.h"
#include "engine/scene_render/scene_renderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Velkor {
namespace {

double Round2(double v) { return std::round(v * 100.0) / 100.0; }
// With no samples the median is reported as 0.
double Median(const std::vector<double>& v) { return Percentile(v, 0.5).value_or(0.0); }

}  // namespace

void FrameFigures::Add(double tickMs, double presentMs, const engine::SceneFrameStats& drawn) {
    ++frames_;
    if (drawn.passes.measured) {
        // Sized at the first measured frame; without one it stays empty and Line writes an empty
        // passMs object.
        passMs_.resize(engine::kFramePassCount);
        for (std::size_t p = 0; p < engine::kFramePassCount; ++p) passMs_[p].push_back(drawn.passes.ms[p]);
        return;
    }
    frameMs_.push_back(tickMs + presentMs);
    // The drawing time is part of tickMs, so it is moved from our share to the driver's. A tick of
    // 9 ms with 4 ms of drawing, then 2 ms of presenting, gives frame 11, driver 6, own 5.
    deviceMs_.push_back(drawn.deviceMs + presentMs);
    ownMs_.push_back(tickMs - drawn.deviceMs);
    drawCalls_.push_back(double(drawn.drawCalls()));
}

nlohmann::ordered_json FrameFigures::Line(const std::string& driverName) const {
    nlohmann::ordered_json line;
    line["frames"] = frames_;
    line["medianMs"] = Round2(Median(frameMs_));
    line["p95Ms"] = Round2(Percentile(frameMs_, 0.95).value_or(0.0));
    line["drawCalls"] = Median(drawCalls_);
    line["maxDrawCalls"] = drawCalls_.empty() ? 0.0 : *std::max_element(drawCalls_.begin(), drawCalls_.end());  // the busiest moment's
    line["ownMs"] = Round2(Median(ownMs_));
    line["driverMs"] = Round2(Median(deviceMs_));
    // The share is taken from the two medians, not frame by frame: 5 and 6 ms give 0.455.
    const double total = Median(ownMs_) + Median(deviceMs_);
    line["ownShare"] = total > 0 ? std::round(Median(ownMs_) / total * 1000.0) / 1000.0 : 0.0;
    // Finish with this reference before adding another key to line: ordered_json keeps its members
    // in a vector, which may move them as it grows.
    auto& passes = line["passMs"];
    passes = nlohmann::ordered_json::object();
    for (std::size_t p = 0; p < passMs_.size(); ++p)
        passes[engine::FramePassName(static_cast<engine::FramePass>(p))] = std::round(Median(passMs_[p]) * 1000.0) / 1000.0;
    line["firstFrameMs"] = Round2(firstFrameMs_);
    line["peakMiB"] = std::round(ReadProcessMemory().peakMiB * 10.0) / 10.0;
    line["driver"] = driverName;
    return line;
}

std::string PassTimesText(const engine::FramePassTimes& passes) {
    std::string text;
    for (std::size_t p = 0; p < engine::kFramePassCount; ++p)
        text += fmt::format("{}{} {:.2f}", p ? "  " : "", engine::FramePassName(static_cast<engine::FramePass>(p)), passes.ms[p]);
    return text;
}

}  // namespace Velkor
