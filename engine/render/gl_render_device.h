#pragma once

#include "engine/render/render_device.h"

#include <memory>
#include <string>

namespace engine {

// OpenGL 3.3 core. The only code that calls GL; it needs a current context (see engine::Window).
class GlRenderDevice final : public RenderDevice {
public:
    // Null (and `error` said) when the context can't run our shaders.
    static std::unique_ptr<GlRenderDevice> Create(std::string& error);
    ~GlRenderDevice() override;

    MeshHandle CreateMesh(const MeshData& mesh) override;
    void DestroyMesh(MeshHandle mesh) override;
    TextureHandle CreateTexture(const Image& image) override;
    void UpdateTexture(TextureHandle texture, const Image& image) override;
    void DestroyTexture(TextureHandle texture) override;
    RenderStats DrawCanvas(const Canvas& canvas, int width, int height) override;
    bool ReadPixels(Image& out) override;

    // What the driver calls itself, for logs and --stats.
    std::string DriverName() const;

protected:
    RenderStats Draw(const FrameSetup& setup, const DrawList& list) override;

private:
    GlRenderDevice() = default;
    unsigned Upload(unsigned texture, const Image& image);
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine
