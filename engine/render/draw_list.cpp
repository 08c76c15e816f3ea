/*
 * Orders a frame's items by pass and state, then cuts them into runs that share a mesh and a
 * material. Items point to their materials, so these must outlive the list's use.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

void DrawList::Sort(const Camera& camera) {
    const glm::vec3 eye = camera.position, ahead = camera.forward();
    // Column 3 of the model matrix is the object's origin, so depth is measured there and not at
    // its nearest surface.
    for (auto& it : items_) it.depth = glm::dot(glm::vec3(it.model[3]) - eye, ahead);

    // Stable, so items with equal keys keep the order they were added in.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        const auto qa = a.material->renderQueue(), qb = b.material->renderQueue();
        if (qa != qb) return qa < qb;
        if (qa == RenderQueue::Transparent) return a.depth > b.depth;  // blending needs far first
        // Opaque and additive: order by state so repeats fall together into one batch.
        if (a.material->shader() != b.material->shader()) return a.material->shader() < b.material->shader();
        if (a.material->id() != b.material->id()) return a.material->id() < b.material->id();
        return a.mesh.id < b.mesh.id;
    });

    batches_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!batches_.empty()) {
            Batch& last = batches_.back();
            const Item& head = items_[last.first];
            if (head.mesh == items_[i].mesh && head.material == items_[i].material) {
                ++last.count;
                continue;
            }
        }
        batches_.push_back(Batch{i, 1});
    }
}

}  // namespace engine
