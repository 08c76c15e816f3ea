#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
struct SceneFrameStats;
}

namespace Velkor {

// What `--stats` reports of a run's frames: their length, our code's share and the driver's, and
// the draw calls, as medians and a 95th percentile.
class FrameFigures {
public:
    // One frame: `tickMs` of our code and the driver's drawing, then `presentMs` of the swap.
    void Add(double tickMs, double presentMs, const engine::SceneFrameStats& drawn);
    nlohmann::ordered_json Line(const std::string& driverName) const;

private:
    std::vector<double> frameMs_, ownMs_, deviceMs_, drawCalls_;
};

}  // namespace Velkor
