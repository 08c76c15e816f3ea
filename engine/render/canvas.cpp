/*
 * Records free-form quads and counts the draw calls the recorded quads will need.
 */
#include "engine/render/canvas.h"

namespace engine {

void Canvas::AddShape(const Shape& shape, glm::vec4 color, TextureHandle texture, glm::vec4 clip) {
    Quad q;
    q.min = q.max = shape.corners[0];
    for (const glm::vec2& c : shape.corners) {
        q.min = glm::min(q.min, c);
        q.max = glm::max(q.max, c);
    }
    q.color = color;
    q.texture = texture;
    q.clip = clip;
    // Taken before the push, so it is the index the shape is about to get.
    q.shape = static_cast<std::int32_t>(shapes_.size());
    shapes_.push_back(shape);
    quads_.push_back(q);
}

// Only neighbours merge: textures A, A, B, A make 3 batches.
int Canvas::BatchCount() const {
    int batches = 0;
    for (std::size_t i = 0; i < quads_.size(); ++i)
        if (i == 0 || !(quads_[i].texture == quads_[i - 1].texture)) ++batches;
    return batches;
}

}  // namespace engine
