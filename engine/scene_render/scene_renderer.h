#pragma once

#include "engine/render/canvas.h"
#include "engine/render/render_device.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class Application;
class CameraComponent;
class CanvasDrawer;
class Component;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleEmitter;
class TrailRenderer;

// What one drawn frame cost: the scene and the 2-D pass, and where the time went.
struct SceneFrameStats {
    RenderStats scene;
    RenderStats canvas;
    int drawCalls() const { return scene.drawCalls + canvas.drawCalls; }
    double walkMs = 0.0;    // our side: walking the world, building trails, lines and the canvas
    double deviceMs = 0.0;  // the device: sorting, batching and the driver's work on the draws
    FramePassTimes passes;  // when the device was asked to time this frame by pass
};

// Draws an application's world in its present phase: the main camera, the sun and point lights,
// mesh, trail and line renderers, particle emitters, then the canvas drawers' 2-D pass. Meshes are
// uploaded the first time a renderer shows them and freed once no renderer holds them.
class SceneRenderer {
public:
    SceneRenderer(Application& app, RenderDevice& device);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void SetTargetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    glm::ivec2 targetSize() const { return {width_, height_}; }

    // Draws the current application's world now (the present phase calls it).
    void Render();
    // Off, the present phase draws nothing and only Render does: for tests and tools that look at
    // chosen frames of a long run.
    bool drawsEveryFrame = true;

    const SceneFrameStats& lastFrame() const { return last_; }
    std::size_t cachedMeshes() const { return meshes_.size(); }
    RenderDevice& device() { return *device_; }

    glm::vec3 ambient{0.45f};
    DirectionalLight defaultSun;  // when the world has no directional light
    // The interface, drawn over the canvas drawers' labels and bars.
    std::function<void(Canvas&)> overlay;
    // Runs after the canvas drawers and the overlay, before the 2-D pass is sent: where glyph
    // atlases upload.
    std::function<void()> beforeCanvas;

private:
    MeshHandle Upload(const std::shared_ptr<const MeshData>& mesh);
    MeshHandle Dynamic(const MeshData& data);
    void PruneMeshes();
    void Gather();

    struct Cached {
        std::weak_ptr<const MeshData> source;
        MeshHandle handle;
    };
    Application* app_;
    RenderDevice* device_;
    std::uint64_t presentToken_ = 0;
    int width_ = 1280, height_ = 720;
    std::map<const MeshData*, Cached> meshes_;
    std::vector<MeshHandle> dynamic_;  // reused in order each frame by trails and lines
    std::size_t dynamicUsed_ = 0;
    MeshHandle quad_;
    Canvas canvas_;
    SceneFrameStats last_;
    // The frame's renderers of each kind, found in one walk of the world and reused frame to frame.
    struct Found {
        std::vector<CameraComponent*> cameras;
        std::vector<Light*> lights;
        std::vector<MeshRenderer*> meshes;
        std::vector<TrailRenderer*> trails;
        std::vector<LineRenderer*> lines;
        std::vector<ParticleEmitter*> particles;
        std::vector<CanvasDrawer*> drawers;
    } found_;
    std::int64_t frames_ = 0;
};

}  // namespace engine
