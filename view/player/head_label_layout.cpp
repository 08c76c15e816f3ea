/*
 * Keeps name labels from covering each other or the ships. `Lift` collects the boxes of all labels
 * on the frame's first call, has `SpreadLabels` move a copy upwards, and stores the differences
 * for the other labels' calls.
 */
#include "view/player/head_label_layout.h"

#include "engine/time/time.h"
#include "view/player/player_head_ui.h"

#include <algorithm>
#include <numeric>

namespace Velkor {

namespace {

// `gap` widens the test only vertically. The comparisons are strict, so a box lifted to exactly
// `gap` above another counts as clear.
bool Overlap(const LabelBox& a, const LabelBox& b, float gap) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y + gap && b.min.y < a.max.y + gap;
}

}  // namespace

void SpreadLabels(std::vector<LabelBox>& boxes, float gap, const std::vector<LabelBox>& keepClear) {
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Lowest on screen first, as y grows downwards; the stable sort keeps ties in their given
    // order, so equal labels don't swap.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return boxes[a].max.y > boxes[b].max.y; });
    for (std::size_t k = 0; k < order.size(); ++k) {
        LabelBox& box = boxes[order[k]];
        // Each lift puts the box above one placed box, so it never meets that one again.
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t j = 0; j < k + keepClear.size(); ++j) {
                const LabelBox& placed = j < k ? boxes[order[j]] : keepClear[j - k];
                if (!Overlap(box, placed, gap)) continue;
                // With a gap of 2, a box at 90 to 110 over one placed at 100 to 120 rises by 110 -
                // 98 = 12, to 78 to 98. It is then tested again, since the move may have brought
                // it onto another box.
                const float up = box.max.y - (placed.min.y - gap);
                box.min.y -= up;
                box.max.y -= up;
                moved = true;
            }
        }
    }
}

float HeadLabelLayout::Lift(const PlayerHeadUI* label, const engine::Camera& camera, glm::vec2 size) {
    const std::int64_t frame = engine::time().frameCount;
    if (frame != frame_) {
        frame_ = frame;
        lifts_.clear();
        std::vector<const PlayerHeadUI*> shown;
        std::vector<LabelBox> boxes, ships;
        for (const PlayerHeadUI* l : labels) {
            if (auto box = l->NameBox(camera, size)) {
                shown.push_back(l);
                boxes.push_back(*box);
            }
            if (auto ship = l->ShipBox(camera, size)) ships.push_back(*ship);
        }
        std::vector<LabelBox> spread = boxes;
        SpreadLabels(spread, gap, ships);
        for (std::size_t i = 0; i < shown.size(); ++i) lifts_[shown[i]] = boxes[i].min.y - spread[i].min.y;
    }
    const auto it = lifts_.find(label);
    // A label that had no box this frame is not in the map and gets no lift.
    return it == lifts_.end() ? 0.0f : it->second;
}

}  // namespace Velkor
