#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
struct FramePassTimes;
struct SceneFrameStats;
}  // namespace engine

namespace Velkor {

// What `--stats` reports of a run's frames: their length, our code's share and the driver's, the
// draw calls, as medians and a 95th percentile; the driver's time by pass, from the frames timed by
// pass; and the process's peak memory.
class FrameFigures {
public:
    // Every this many frames one is timed by pass. Its waits would lengthen it, so it is left out
    // of the frame lengths.
    static constexpr int kPassTimingEvery = 10;

    // One frame: `tickMs` of our code and the driver's drawing, then `presentMs` of waiting for the
    // driver and the swap.
    void Add(double tickMs, double presentMs, const engine::SceneFrameStats& drawn);
    // The first frame is on the screen: what a person waited for it since the program began.
    void FirstFrameShown(double msSinceStart) { firstFrameMs_ = msSinceStart; }
    nlohmann::ordered_json Line(const std::string& driverName) const;

private:
    std::vector<double> frameMs_, ownMs_, deviceMs_, drawCalls_;
    std::size_t frames_ = 0;
    double firstFrameMs_ = 0.0;
    std::vector<std::vector<double>> passMs_;  // by pass, then by timed frame
};

// One frame's driver milliseconds by pass, for the inspector ("sky 0.12  arena 1.30 ...").
std::string PassTimesText(const engine::FramePassTimes& passes);

}  // namespace Velkor
