/*
 * Reorders a canvas's quads so that those sharing a texture come together, without changing what
 * covers what. Each quad gets a clipped bounding box, then a layer number from the earlier quads
 * it overlaps, found through a 32 by 32 grid. A stable sort by layer and then texture gives the
 * order in which they are appended to the output. The work arrays belong to the Batcher and are
 * refilled on every call, so only their capacity carries over.
 */
#include "engine/ui/batch_order.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>

namespace engine::ui {
namespace {

template <typename Box>
Box Bounds(const Canvas::Quad& q) {
    Box b{q.min, q.max};
    // A rotated quad gets the square around the circle through its corners, which holds it at any
    // angle: 30 by 40 has a diagonal of 50 and gets a 50 by 50 box. Too large a box can only cost
    // some grouping, never the right order.
    if (q.rotation != 0.0f && q.shape < 0) {
        const glm::vec2 c = 0.5f * (q.min + q.max);
        const float r = 0.5f * glm::length(q.max - q.min);
        b = {c - r, c + r};
    }
    b.min = glm::max(b.min, glm::vec2(q.clip.x, q.clip.y));
    b.max = glm::min(b.max, glm::vec2(q.clip.z, q.clip.w));
    return b;
}

// Strict comparisons: boxes that merely share an edge do not overlap, so neighbours in a row can
// still be grouped.
template <typename Box>
bool Overlap(const Box& a, const Box& b) { return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y; }

}  // namespace

// Allocates its working memory anew on each call; keep a Batcher for work done every frame.
void AppendBatched(const Canvas& in, Canvas& out) {
    Batcher batcher;
    batcher.Append(in, out);
}

void Batcher::Append(const Canvas& in, Canvas& out) {
    const auto& quads = in.quads();
    const std::size_t n = quads.size();
    auto& boxes = boxes_;
    auto& layer = layer_;
    boxes.resize(n);
    layer.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) boxes[i] = Bounds<Box>(quads[i]);
    // Each quad's layer: above every earlier quad it overlaps, one higher where the texture
    // differs. Quads of one layer never overlap across textures, so they can go in any order.
    // Earlier quads are found through a coarse grid of the screen rather than one by one.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (std::size_t i = 0; i < n; ++i) {
        boxes[i].max = glm::max(boxes[i].max, boxes[i].min);  // wholly clipped: an empty box
        lo = glm::min(lo, boxes[i].min);
        hi = glm::max(hi, boxes[i].max);
    }
    constexpr int kCells = 32;
    // At least one unit a side, so the divisions in `span` hold up when all boxes lie on one line
    // or point.
    const glm::vec2 cell = glm::max((hi - lo) / static_cast<float>(kCells), glm::vec2(1.0f));
    auto& grid = grid_;
    grid.resize(static_cast<std::size_t>(kCells * kCells));
    // Clearing the lists one by one keeps their capacity for the next call.
    for (auto& list : grid) list.clear();
    auto& seen = seen_;
    // seen[j] holds the last quad compared with j, as a pair may share several cells. The starting
    // value matches no real index.
    seen.assign(n, std::numeric_limits<std::uint32_t>::max());
    auto span = [&](float a, float b, int axis) {
        // With cells 20 wide from 0, a box from 50 to 70 takes cells 2 and 3. A box touching the
        // far edge computes 32 and is clamped to 31.
        const int first = std::clamp(static_cast<int>((a - lo[axis]) / cell[axis]), 0, kCells - 1);
        const int last = std::clamp(static_cast<int>((b - lo[axis]) / cell[axis]), 0, kCells - 1);
        return std::pair{first, last};
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Box& b = boxes[i];
        // Such a quad stays on layer 0 and is still appended to the output.
        if (b.max.x <= b.min.x || b.max.y <= b.min.y) continue;  // shows nothing, covers nothing
        const auto [x0, x1] = span(b.min.x, b.max.x, 0);
        const auto [y0, y1] = span(b.min.y, b.max.y, 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                auto& list = grid[static_cast<std::size_t>(y * kCells + x)];
                for (std::uint32_t j : list) {
                    if (seen[j] == i) continue;
                    seen[j] = static_cast<std::uint32_t>(i);
                    if (Overlap(b, boxes[j]))
                        layer[i] = std::max(layer[i], layer[j] + (quads[i].texture == quads[j].texture ? 0 : 1));
                }
                list.push_back(static_cast<std::uint32_t>(i));
            }
    }
    auto& order = order_;
    order.resize(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stability matters: overlapping quads of one texture can share a layer, and only their
    // original order keeps the later one on top.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (layer[a] != layer[b]) return layer[a] < layer[b];
        return quads[a].texture.id < quads[b].texture.id;
    });
    for (std::size_t i : order) {
        const Canvas::Quad& q = quads[i];
        // `shape` is an index into the input's own list, so the shape itself is handed over
        // instead of the number.
        if (q.shape >= 0) {
            out.AddShape(in.shapes()[static_cast<std::size_t>(q.shape)], q.color, q.texture, q.clip);
        } else {
            out.Add(q);
        }
    }
}

}  // namespace engine::ui
