/*
 * Counts what a frame would draw without drawing it: CreateMesh stores each mesh's triangle count,
 * and Draw adds up batches from the list.
 */
#include "engine/render/render_device.h"

namespace engine {

MeshHandle NullRenderDevice::CreateMesh(const MeshData& mesh) {
    triangles_.push_back(mesh.TriangleCount());
    // The size after the push is the id, so ids start at 1 and Draw reads slot id - 1.
    return MeshHandle{static_cast<std::uint32_t>(triangles_.size())};
}

RenderStats NullRenderDevice::Draw(const FrameSetup&, const DrawList& list) {
    RenderStats stats;
    for (const auto& batch : list.batches()) {
        const auto& item = list.items()[batch.first];
        if (!item.mesh.valid() || item.mesh.id > triangles_.size()) continue;
        ++stats.drawCalls;
        stats.instances += static_cast<int>(batch.count);
        stats.triangles += static_cast<std::int64_t>(triangles_[item.mesh.id - 1] * batch.count);
    }
    return stats;
}

}  // namespace engine
