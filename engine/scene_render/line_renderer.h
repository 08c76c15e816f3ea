#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

// A polyline through points in its object's space (or the world's), as a camera-facing strip.
class LineRenderer : public Component {
public:
    explicit LineRenderer(std::shared_ptr<Material> material) : material(std::move(material)) {}

    MeshData Build(glm::vec3 eye) const;

    std::shared_ptr<Material> material;
    std::vector<glm::vec3> positions;
    bool useWorldSpace = false;
    float startWidth = 0.2f;
    float endWidth = 0.2f;
    float widthMultiplier = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    // One colour a point, multiplied into the start-to-end blend; empty or the wrong length: unused.
    std::vector<glm::vec4> pointColors;
};

}  // namespace engine
