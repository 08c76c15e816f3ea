#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
struct Camera;
}

namespace Velkor {

class PlayerHeadUI;

// A label's rectangle in screen pixels, y growing downwards.
struct LabelBox {
    glm::vec2 min{0.0f}, max{0.0f};
};

// Lifts labels that overlap one already placed, or one of the `keepClear` boxes (the ships), until
// they sit above it, `gap` pixels apart. The lowest label on screen keeps its place unless it covers
// a ship; the result depends only on the boxes, so labels do not jitter while the ships stand still.
void SpreadLabels(std::vector<LabelBox>& boxes, float gap, const std::vector<LabelBox>& keepClear = {});

// Keeps the name labels of one match apart: each frame it places all of them once, on the first
// label's draw.
class HeadLabelLayout {
public:
    std::vector<PlayerHeadUI*> labels;
    float gap = 2.0f;

    // How far up (pixels) `label` is drawn this frame.
    float Lift(const PlayerHeadUI* label, const engine::Camera& camera, glm::vec2 size);

private:
    std::int64_t frame_ = -1;
    std::unordered_map<const PlayerHeadUI*, float> lifts_;
};

}  // namespace Velkor
