#pragma once

#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DirectionalLight {
    glm::vec3 direction{0.3f, -1.0f, 0.4f};  // the way the light travels
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
};

struct PointLight {
    glm::vec3 position{0.0f};
    glm::vec3 color{1.0f};
    float range = 10.0f;  // world units; no light past it
    float intensity = 1.0f;
};

struct FrameSetup {
    Camera camera;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec3 ambient{0.35f};
    DirectionalLight sun;
    std::vector<PointLight> pointLights;  // the nearest few are used
    int width = 1280;                     // pixels of the target
    int height = 720;
};

// A picture, rows top to bottom: RGBA8, or white with one coverage byte a pixel (glyphs and
// shapes, a quarter of the memory on both sides of the driver).
struct Image {
    enum class Format : std::uint8_t {
        Rgba8,
        WhiteAlpha8
    };
    int width = 0;
    int height = 0;
    Format format = Format::Rgba8;
    std::vector<std::uint8_t> rgba;  // WhiteAlpha8: the alpha bytes alone

    int BytesPerPixel() const { return format == Format::Rgba8 ? 4 : 1; }
    glm::u8vec4 At(int x, int y) const {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
        if (format == Format::WhiteAlpha8) return {255, 255, 255, rgba[at]};
        const std::size_t i = at * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Writes `image` as a PNG; false (and nothing left half-written) when it can't.
bool WritePng(const std::string& path, const Image& image, std::string* why = nullptr);

// The one door to the graphics API. Draws are queued between BeginFrame and EndFrame, then sorted
// and batched there: what repeats (one mesh, one material) is one instanced draw call.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual MeshHandle CreateMesh(const MeshData& mesh) = 0;
    // New contents for a mesh that changes every frame (trails, lines); the handle stays.
    virtual void UpdateMesh(MeshHandle mesh, const MeshData& data) = 0;
    virtual void DestroyMesh(MeshHandle mesh) = 0;

    void BeginFrame(const FrameSetup& setup) {
        frame_ = setup;
        list_.Clear();
    }
    // `material` must outlive the frame; `tint` multiplies its colour for this instance only.
    void Submit(MeshHandle mesh, const Material& material, const glm::mat4& model, glm::vec4 tint = glm::vec4(1.0f),
                FramePass pass = FramePass::Arena) {
        list_.Add(mesh, material, model, tint, pass);
    }
    RenderStats EndFrame() {
        list_.Sort(frame_.camera);
        return Draw(frame_, list_);
    }

    // RGBA8 pictures: the glyph atlas, icons. Filtered linearly, clamped at the edges.
    virtual TextureHandle CreateTexture(const Image& image) = 0;
    virtual void UpdateTexture(TextureHandle texture, const Image& image) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;

    // The 2-D pass over the finished scene; `width` and `height` are the target's pixels.
    virtual RenderStats DrawCanvas(const Canvas& canvas, int width, int height) = 0;

    // The last finished frame's pixels; false when there are none (the null device).
    virtual bool ReadPixels(Image& out) = 0;
    // Returns once the driver has done everything asked of it so far.
    virtual void Finish() {}

    // On, the next frame (scene, canvas and post-processing) waits for the driver after each pass
    // and keeps how long each took, read back once the frame is drawn. That wait costs time of its
    // own, so only a few chosen frames are timed. The null device times nothing.
    void TimeNextFrameByPass() { timeNextFrame_ = true; }
    const FramePassTimes& lastPassTimes() const { return lastPassTimes_; }

protected:
    virtual RenderStats Draw(const FrameSetup& setup, const DrawList& list) = 0;

protected:
    bool timeNextFrame_ = false;
    FramePassTimes lastPassTimes_;

private:
    FrameSetup frame_;
    DrawList list_;
};

// Draws nothing: every view still runs, with no window and no GPU.
class NullRenderDevice final : public RenderDevice {
public:
    MeshHandle CreateMesh(const MeshData& mesh) override;
    void UpdateMesh(MeshHandle mesh, const MeshData& data) override {
        if (mesh.valid() && mesh.id <= triangles_.size()) triangles_[mesh.id - 1] = data.TriangleCount();
    }
    void DestroyMesh(MeshHandle) override {}
    TextureHandle CreateTexture(const Image&) override { return TextureHandle{++textures_}; }
    void UpdateTexture(TextureHandle, const Image&) override {}
    void DestroyTexture(TextureHandle) override {}
    RenderStats DrawCanvas(const Canvas& canvas, int, int) override {
        return RenderStats{canvas.BatchCount(), static_cast<int>(canvas.quads().size()),
                           static_cast<std::int64_t>(canvas.quads().size() * 2)};
    }
    bool ReadPixels(Image&) override { return false; }

protected:
    RenderStats Draw(const FrameSetup& setup, const DrawList& list) override;

private:
    std::vector<std::size_t> triangles_;  // per mesh id, for the stats
    std::uint32_t textures_ = 0;
};

}  // namespace engine
