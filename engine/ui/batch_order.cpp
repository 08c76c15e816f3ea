#include "engine/ui/batch_order.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine::ui {
namespace {

struct Box {
    glm::vec2 min, max;
};

Box Bounds(const Canvas::Quad& q) {
    Box b{q.min, q.max};
    if (q.rotation != 0.0f && q.shape < 0) {
        const glm::vec2 c = 0.5f * (q.min + q.max);
        const float r = 0.5f * glm::length(q.max - q.min);
        b = {c - r, c + r};
    }
    b.min = glm::max(b.min, glm::vec2(q.clip.x, q.clip.y));
    b.max = glm::min(b.max, glm::vec2(q.clip.z, q.clip.w));
    return b;
}

bool Overlap(const Box& a, const Box& b) { return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y; }

}  // namespace

void AppendBatched(const Canvas& in, Canvas& out) {
    const auto& quads = in.quads();
    const std::size_t n = quads.size();
    std::vector<Box> boxes(n);
    std::vector<int> layer(n, 0);
    for (std::size_t i = 0; i < n; ++i) boxes[i] = Bounds(quads[i]);
    // Each quad's layer: above every earlier quad it overlaps, one higher where the texture
    // differs. Quads of one layer never overlap across textures, so they can go in any order.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (Overlap(boxes[i], boxes[j]))
                layer[i] = std::max(layer[i], layer[j] + (quads[i].texture == quads[j].texture ? 0 : 1));
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (layer[a] != layer[b]) return layer[a] < layer[b];
        return quads[a].texture.id < quads[b].texture.id;
    });
    for (std::size_t i : order) {
        const Canvas::Quad& q = quads[i];
        if (q.shape >= 0) {
            out.AddShape(in.shapes()[static_cast<std::size_t>(q.shape)], q.color, q.texture, q.clip);
        } else {
            out.Add(q);
        }
    }
}

}  // namespace engine::ui
