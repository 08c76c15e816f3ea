#pragma once

#include "engine/render/mesh.h"
#include "engine/render/render_device.h"

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box; the inverted default holds nothing until a point is added.
struct Box3 {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    bool empty() const { return min.x > max.x; }
    void Add(glm::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// A point light adds nothing past its range, so a draw whose box no light reaches can leave out
// the per-light work of every one of its fragments.
Box3 BoundsOf(const MeshData& mesh);
// The world box around `local` placed by `model`.
Box3 Transformed(const Box3& local, const glm::mat4& model);
bool Reaches(const PointLight& light, const Box3& box);

}  // namespace engine
