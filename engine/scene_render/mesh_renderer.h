#pragma once

#include "engine/render/frame_passes.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

// Draws a mesh at its object's transform. Renderers that share one mesh and one material are sent
// as one instanced draw, so a view shares them wherever its look allows and varies `tint` instead.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const MeshData> mesh, std::shared_ptr<Material> material)
        : mesh(std::move(mesh)), material(std::move(material)) {}

    std::shared_ptr<const MeshData> mesh;
    std::shared_ptr<Material> material;
    glm::vec4 tint{1.0f};
    FramePass pass = FramePass::Arena;  // what the frame's timing counts it as (a sky material is the sky's)
};

}  // namespace engine
