/*
 * Holds the materials and basic meshes that match views share. Get makes the whole set on the
 * first call and stores it in the application's slot, so later calls return the same objects.
 * MakeRing builds the flat ring used here and for the arena's centre circle.
 */
#include "view/look/view_assets.h"

#include "engine/loop/app_local.h"

#include <cmath>

namespace Velkor {
namespace {

struct Slot {
    std::unique_ptr<ViewAssets> assets;
};
engine::AppLocal<Slot> slot;

std::unique_ptr<ViewAssets> Make() {
    using engine::Material;
    using engine::RenderQueue;
    using engine::ShaderKind;
    auto a = std::make_unique<ViewAssets>();
    // The base colours are plain white, so the look comes from vertex colours and renderer tints.
    // Changing a shared material changes it for every user, so a view that needs its own settings
    // copies it first.
    a->lit = std::make_shared<Material>(ShaderKind::Lit, RenderQueue::Opaque, glm::vec4(1.0f));
    a->unlit = std::make_shared<Material>(ShaderKind::Unlit, RenderQueue::Opaque, glm::vec4(1.0f));
    a->glow = std::make_shared<Material>(ShaderKind::Unlit, RenderQueue::Additive, glm::vec4(1.0f));
    a->ghost = std::make_shared<Material>(ShaderKind::Lit, RenderQueue::Transparent, glm::vec4(1.0f));
    // The outer radius is 1, so an object's scale is the ring's outer radius in the world.
    a->ring = std::make_shared<engine::MeshData>(MakeRing(0.86f, 1.0f, 40));
    a->disc = std::make_shared<engine::MeshData>(engine::MakeDisc(1.0f, 40));
    a->sphere = std::make_shared<engine::MeshData>(engine::MakeSphere(1.0f, 10, 16));
    a->cube = std::make_shared<engine::MeshData>(engine::MakeBox(glm::vec3(1.0f)));
    return a;
}

}  // namespace

ViewAssets& ViewAssets::Get() {
    Slot* s = slot.Find();
    if (!s->assets) s->assets = Make();
    return *s->assets;
}

engine::MeshData MakeRing(float inner, float outer, int segments) {
    engine::MeshData m;
    // Runs one step past the last segment so that the ring closes with its own pair of vertices at
    // the start angle: 40 segments make 82 vertices.
    for (int i = 0; i <= segments; ++i) {
        const float a = 6.2831853f * float(i) / float(segments);
        const float s = std::sin(a), c = std::cos(a);
        for (float r : {inner, outer}) {
            engine::Vertex v;
            v.position = {r * s, 0.0f, r * c};
            v.normal = {0, 1, 0};
            m.vertices.push_back(v);
        }
    }
    for (int i = 0; i < segments; ++i) {
        // Each step holds an inner and an outer vertex, so b and b + 1 are this step's pair and b
        // + 2 and b + 3 the next one's.
        const auto b = static_cast<std::uint32_t>(i * 2);
        // Angles run clockwise seen from above, as the disc's do, so these face +y.
        for (std::uint32_t k : {b, b + 1, b + 3, b, b + 3, b + 2}) m.indices.push_back(k);
    }
    return m;
}

}  // namespace Velkor
