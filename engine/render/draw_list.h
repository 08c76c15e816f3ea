#pragma once

#include "engine/render/camera.h"
#include "engine/render/frame_passes.h"
#include "engine/render/material.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct MeshHandle {
    std::uint32_t id = 0;  // 0: none
    bool valid() const { return id != 0; }
    friend bool operator==(MeshHandle, MeshHandle) = default;
};

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    std::int64_t triangles = 0;
};

// One frame's draws: sorted into passes (opaque, then transparent far to near, then additive) and
// cut into batches of one mesh and one material, each a single instanced draw.
class DrawList {
public:
    struct Item {
        MeshHandle mesh;
        const Material* material = nullptr;
        glm::mat4 model{1.0f};
        glm::vec4 tint{1.0f};
        float depth = 0.0f;                 // along the view, for sorting the blended passes
        FramePass pass = FramePass::Arena;  // what it shows, for timing the frame by pass
    };
    struct Batch {
        std::size_t first = 0;  // into items()
        std::size_t count = 0;
    };

    void Clear() {
        items_.clear();
        batches_.clear();
    }
    void Add(MeshHandle mesh, const Material& material, const glm::mat4& model, glm::vec4 tint, FramePass pass = FramePass::Arena) {
        items_.push_back(Item{mesh, &material, model, tint, 0.0f, pass});
    }
    void Sort(const Camera& camera);

    const std::vector<Item>& items() const { return items_; }
    const std::vector<Batch>& batches() const { return batches_; }

private:
    std::vector<Item> items_;
    std::vector<Batch> batches_;
};

}  // namespace engine
