#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <memory>

namespace Velkor {

// Meshes and materials every view of a match shares, so repeats batch into one draw: made once per
// application on first use.
struct ViewAssets {
    std::shared_ptr<engine::Material> lit;           // colours from vertices and tints
    std::shared_ptr<engine::Material> unlit;         // flat, opaque
    std::shared_ptr<engine::Material> glow;          // additive: rings, trails, bubbles
    std::shared_ptr<engine::Material> ghost;         // see-through, lit
    std::shared_ptr<const engine::MeshData> ring;    // a flat ring of radius 1 in x-z
    std::shared_ptr<const engine::MeshData> disc;    // a flat disc of radius 1 in x-z
    std::shared_ptr<const engine::MeshData> sphere;  // radius 1
    std::shared_ptr<const engine::MeshData> cube;    // 1 on each side

    static ViewAssets& Get();
};

// A flat ring in the x-z plane between radius `inner` and `outer`, facing +y.
engine::MeshData MakeRing(float inner, float outer, int segments);

}  // namespace Velkor
