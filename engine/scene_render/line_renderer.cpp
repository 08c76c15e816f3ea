/*
 * Builds a line's ribbon by blending width and colour by point index, not by distance, so unevenly
 * spaced points blend unevenly.
 */
#include "engine/scene_render/line_renderer.h"

namespace engine {

MeshData LineRenderer::Build(glm::vec3 eye) const {
    std::vector<float> widths;
    std::vector<glm::vec4> colors;
    const std::size_t n = positions.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Three points give 0, 0.5 and 1; a lone point takes 0 instead of dividing by zero.
        const float t = n > 1 ? float(i) / float(n - 1) : 0.0f;
        widths.push_back(glm::mix(startWidth, endWidth, t) * widthMultiplier);
        const glm::vec4 own = pointColors.size() == n ? pointColors[i] : glm::vec4(1.0f);
        colors.push_back(glm::mix(startColor, endColor, t) * own);
    }
    return MakeRibbon(positions, widths, colors, eye);
}

}  // namespace engine
