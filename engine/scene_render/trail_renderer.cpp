#include "engine/scene_render/trail_renderer.h"

#include "engine/scene/transform.h"
#include "engine/time/time.h"

#include <glm/glm.hpp>

namespace engine {

void TrailRenderer::LateUpdate() {
    const double now = engine::time().time;
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    if (!emitting) return;
    const glm::vec3 at = transform().position();
    // The newest point follows the object until it has moved far enough to leave one behind.
    if (points_.size() >= 2 && glm::distance(points_[points_.size() - 2].position, at) < minVertexDistance) {
        points_.back() = Point{at, now};
        return;
    }
    points_.push_back(Point{at, now});
}

MeshData TrailRenderer::Build(glm::vec3 eye) const {
    std::vector<glm::vec3> positions;
    std::vector<float> widths;
    std::vector<glm::vec4> colors;
    const std::size_t n = points_.size();
    positions.reserve(n);
    // Newest first, so the wide, bright end is at the object.
    for (std::size_t i = 0; i < n; ++i) {
        const auto& p = points_[n - 1 - i];
        const float t = n > 1 ? float(i) / float(n - 1) : 0.0f;
        positions.push_back(p.position);
        widths.push_back(glm::mix(startWidth, endWidth, t));
        colors.push_back(glm::mix(startColor, endColor, t));
    }
    return MakeRibbon(positions, widths, colors, eye);
}

}  // namespace engine
