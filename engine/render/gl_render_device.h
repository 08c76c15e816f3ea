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
    void UpdateMesh(MeshHandle mesh, const MeshData& data) override;
    void DestroyMesh(MeshHandle mesh) override;
    TextureHandle CreateTexture(const Image& image) override;
    void UpdateTexture(TextureHandle texture, const Image& image) override;
    void DestroyTexture(TextureHandle texture) override;
    RenderStats DrawCanvas(const Canvas& canvas, int width, int height) override;
    bool ReadPixels(Image& out) override;
    void Finish() override;

    // What the driver calls itself, for logs and --stats.
    std::string DriverName() const;

    // 0: none; 1: vignette; 2: bloom and vignette; 3: a wider, stronger bloom and vignette.
    void SetPostProcessing(int quality) { postQuality_ = quality < 0 ? 0 : quality > 3 ? 3
                                                                                       : quality; }
    int postProcessing() const { return postQuality_; }
    // The next frame goes out without post-processing. The driver builds the glow's programs on
    // their first use, which takes longer than a whole frame: a window's first frame shows sooner
    // without them, and the glow joins on the frame after.
    void SkipPostProcessingNextFrame() { skipPostNextFrame_ = true; }

protected:
    RenderStats Draw(const FrameSetup& setup, const DrawList& list) override;

private:
    GlRenderDevice() = default;
    unsigned Upload(unsigned texture, const Image& image);
    struct State;
    std::unique_ptr<State> s_;
    int postQuality_ = 0;
    bool skipPostNextFrame_ = false;
    void PostProcess(int width, int height);
    // Waits for the driver and counts the time since the last mark to `pass`, while timing.
    void MarkPass(FramePass pass);
};

}  // namespace engine
