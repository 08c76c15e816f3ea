#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <deque>
#include <memory>

namespace engine {

// A fading ribbon behind a moving object: it remembers where the object was over the last `time`
// seconds and narrows from `startWidth` to `endWidth` along it.
class TrailRenderer : public Component {
public:
    explicit TrailRenderer(std::shared_ptr<Material> material) : material(std::move(material)) {}

    void LateUpdate() override;
    void Clear() { points_.clear(); }
    // The ribbon facing `eye`; empty with fewer than two points.
    MeshData Build(glm::vec3 eye) const;
    std::size_t pointCount() const { return points_.size(); }

    std::shared_ptr<Material> material;
    float time = 0.35f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.2f;
    bool emitting = true;

private:
    struct Point {
        glm::vec3 position;
        double born;
    };
    std::deque<Point> points_;
};

}  // namespace engine
