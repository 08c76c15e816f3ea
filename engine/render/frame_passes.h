#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// The parts of a frame the device can time apart: what the scene's draws show, the 2-D pass and
// each post-processing pass.
enum class FramePass : std::uint8_t {
    Sky,
    Arena,
    Ships,
    Particles,
    Trails,
    Canvas,
    Bloom,
    Composite,
    Count
};

constexpr std::size_t kFramePassCount = static_cast<std::size_t>(FramePass::Count);

constexpr const char* FramePassName(FramePass pass) {
    constexpr const char* names[kFramePassCount] = {"sky", "arena", "ships", "particles", "trails", "canvas", "bloom", "composite"};
    return names[static_cast<std::size_t>(pass)];
}

// Milliseconds the driver took for each pass of one frame, waited for to the end of its work.
struct FramePassTimes {
    std::array<double, kFramePassCount> ms{};
    bool measured = false;  // false: the frame was not timed by pass

    double& operator[](FramePass pass) { return ms[static_cast<std::size_t>(pass)]; }
    double operator[](FramePass pass) const { return ms[static_cast<std::size_t>(pass)]; }
};

}  // namespace engine
