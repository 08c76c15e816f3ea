#include "engine/render/light_reach.h"

namespace engine {

Box3 BoundsOf(const MeshData& mesh) {
    Box3 box;
    for (const Vertex& v : mesh.vertices) box.Add(v.position);
    return box;
}

Box3 Transformed(const Box3& local, const glm::mat4& model) {
    if (local.empty()) return local;
    // Each axis of the model stretches the box by its column's reach (Arvo's method).
    const glm::vec3 centre = 0.5f * (local.min + local.max), half = 0.5f * (local.max - local.min);
    const glm::vec3 worldCentre = glm::vec3(model * glm::vec4(centre, 1.0f));
    glm::vec3 worldHalf(0.0f);
    for (int column = 0; column < 3; ++column) worldHalf += glm::abs(glm::vec3(model[column])) * half[column];
    return Box3{worldCentre - worldHalf, worldCentre + worldHalf};
}

bool Reaches(const PointLight& light, const Box3& box) {
    if (box.empty()) return false;
    const glm::vec3 nearest = glm::clamp(light.position, box.min, box.max);
    const glm::vec3 d = light.position - nearest;
    return glm::dot(d, d) < light.range * light.range;
}

}  // namespace engine
