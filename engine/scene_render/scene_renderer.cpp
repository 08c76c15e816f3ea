/*
 * Draws one frame of the application's world in two passes. A single walk sorts the active
 * components by kind, the 3-D draws are submitted between BeginFrame and EndFrame, and then the
 * drawers and the overlay fill one canvas that is sent last. Shared meshes are cached on the
 * device by address, while trails and lines are rebuilt each frame into a pool of reusable device
 * meshes. The application and the device must both outlive the renderer, because its destructor
 * still calls them.
 */
#include "engine/scene_render/scene_renderer.h"

#include "engine/loop/application.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/canvas_drawer.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/line_renderer.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_emitter.h"
#include "engine/scene_render/trail_renderer.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

}  // namespace

SceneRenderer::SceneRenderer(Application& app, RenderDevice& device) : app_(&app), device_(&device) {
    quad_ = device_->CreateMesh(MakeQuad({1.0f, 1.0f}));
    // The callback captures this, so the token is kept for the destructor to unsubscribe before
    // the object goes.
    presentToken_ = app_->present.Subscribe([this] {
        if (drawsEveryFrame) Render();
    });
}

SceneRenderer::~SceneRenderer() {
    app_->present.Unsubscribe(presentToken_);
    for (auto& [key, cached] : meshes_) device_->DestroyMesh(cached.handle);
    for (MeshHandle h : dynamic_) device_->DestroyMesh(h);
    device_->DestroyMesh(quad_);
}

MeshHandle SceneRenderer::Upload(const std::shared_ptr<const MeshData>& mesh) {
    auto it = meshes_.find(mesh.get());
    // A freed mesh's address can come back for a new one: the weak pointer tells them apart.
    if (it != meshes_.end() && it->second.source.lock() == mesh) return it->second.handle;
    // An entry found here belongs to a dead mesh whose address was reused. Its device mesh is
    // freed first, since overwriting the entry would lose the handle.
    if (it != meshes_.end()) {
        device_->DestroyMesh(it->second.handle);
        meshes_.erase(it);
    }
    const MeshHandle handle = device_->CreateMesh(*mesh);
    meshes_[mesh.get()] = Cached{mesh, handle};
    return handle;
}

MeshHandle SceneRenderer::Dynamic(const MeshData& data) {
    // The pool grows to the most trails and lines drawn in any one frame and keeps that size until
    // the destructor. With two meshes pooled, a frame's first two calls update them and a third
    // call creates another.
    if (dynamicUsed_ == dynamic_.size()) {
        dynamic_.push_back(device_->CreateMesh(data));
        return dynamic_[dynamicUsed_++];
    }
    const MeshHandle h = dynamic_[dynamicUsed_++];
    device_->UpdateMesh(h, data);
    return h;
}

void SceneRenderer::PruneMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            device_->DestroyMesh(it->second.handle);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneRenderer::Gather() {
    Found& f = found_;
    f.cameras.clear();
    f.lights.clear();
    f.meshes.clear();
    f.trails.clear();
    f.lines.clear();
    f.particles.clear();
    f.drawers.clear();
    // Each component lands in one list at most, the first kind that matches. The walk checks that
    // the object is active but not that the component is enabled, so Render tests enabled()
    // itself. The pointers are raw, which is why the lists are refilled on every Render.
    app_->world().ForEachActiveComponent([&f](Component* c) {
        if (auto* m = dynamic_cast<MeshRenderer*>(c)) f.meshes.push_back(m);
        else if (auto* t = dynamic_cast<TrailRenderer*>(c)) f.trails.push_back(t);
        else if (auto* l = dynamic_cast<LineRenderer*>(c)) f.lines.push_back(l);
        else if (auto* p = dynamic_cast<ParticleEmitter*>(c)) f.particles.push_back(p);
        else if (auto* d = dynamic_cast<CanvasDrawer*>(c)) f.drawers.push_back(d);
        else if (auto* cam = dynamic_cast<CameraComponent*>(c)) f.cameras.push_back(cam);
        else if (auto* light = dynamic_cast<Light*>(c)) f.lights.push_back(light);
    });
}

void SceneRenderer::Render() {
    const auto start = Clock::now();
    Gather();
    // 1280 by 720 gives about 1.78; a target of zero height falls back to 1 rather than dividing
    // by zero.
    const float aspect = height_ > 0 ? float(width_) / float(height_) : 1.0f;

    FrameSetup setup;
    setup.width = width_;
    setup.height = height_;
    setup.ambient = ambient;
    setup.sun = defaultSun;
    // The first enabled main camera in creation order wins. With none, setup keeps its default
    // camera and clear colour, and the frame is still drawn.
    for (CameraComponent* c : found_.cameras) {
        if (!c->enabled() || !c->main) continue;
        setup.camera = c->Placed(aspect);
        setup.clearColor = c->clearColor;
        break;
    }
    for (Light* l : found_.lights) {
        if (!l->enabled()) continue;
        if (l->type == Light::Type::Directional) {
            // Each enabled directional light overwrites the one before, so the last in creation
            // order is the sun; defaultSun stays only when there is none.
            setup.sun = DirectionalLight{l->transform().forward(), l->color, l->intensity};
        } else {
            setup.pointLights.push_back(PointLight{l->transform().position(), l->color, l->range, l->intensity});
        }
    }

    device_->BeginFrame(setup);
    for (MeshRenderer* r : found_.meshes) {
        if (!r->enabled() || !r->mesh || !r->material) continue;
        const FramePass pass = r->material->shader() == ShaderKind::Sky ? FramePass::Sky : r->pass;
        device_->Submit(Upload(r->mesh), *r->material, r->transform().localToWorldMatrix(), r->tint, pass);
    }
    // Reset once, before both loops: trails and lines share the pool, and a reset between them
    // would let a line overwrite a mesh already submitted for a trail.
    dynamicUsed_ = 0;
    const glm::vec3 eye = setup.camera.position;
    for (TrailRenderer* t : found_.trails) {
        if (!t->enabled() || !t->material || t->pointCount() < 2) continue;
        // Trail points are recorded as world positions, hence the identity matrix.
        device_->Submit(Dynamic(t->Build(eye)), *t->material, glm::mat4(1.0f), glm::vec4(1.0f), FramePass::Trails);
    }
    for (LineRenderer* l : found_.lines) {
        if (!l->enabled() || !l->material || l->positions.size() < 2) continue;
        const glm::mat4 model = l->useWorldSpace ? glm::mat4(1.0f) : l->transform().localToWorldMatrix();
        // The ribbon is built in the space of its points, so the eye has to be brought there too.
        // For an unrotated, unscaled object at x = 10, an eye at x = 12 becomes x = 2.
        const glm::vec3 localEye = glm::vec3(glm::inverse(model) * glm::vec4(eye, 1.0f));
        device_->Submit(Dynamic(l->Build(localEye)), *l->material, model, glm::vec4(1.0f), FramePass::Trails);
    }
    for (ParticleEmitter* p : found_.particles) {
        if (!p->enabled() || !p->material || p->system.particleCount() == 0) continue;
        p->system.Submit(*device_, quad_, *p->material, setup.camera, p->transform().localToWorldMatrix());
    }
    SceneFrameStats stats;
    const auto deviceStart = Clock::now();
    // Covers everything since Render began, including mesh uploads and submits; only EndFrame and
    // DrawCanvas are counted as device time.
    stats.walkMs = std::chrono::duration<double, std::milli>(deviceStart - start).count();
    stats.scene = device_->EndFrame();
    stats.deviceMs = MsSince(deviceStart);

    const auto canvasStart = Clock::now();
    canvas_.Clear();
    auto& drawers = found_.drawers;
    // The stable sort keeps creation order among equals: A, B and C with orders 1, 0 and 1 draw as
    // B, A, C.
    std::stable_sort(drawers.begin(), drawers.end(), [](const CanvasDrawer* a, const CanvasDrawer* b) { return a->order < b->order; });
    for (CanvasDrawer* d : drawers)
        if (d->enabled()) d->DrawCanvas(canvas_, setup.camera, glm::vec2(float(width_), float(height_)));
    if (overlay) overlay(canvas_);
    if (beforeCanvas) beforeCanvas();
    stats.walkMs += MsSince(canvasStart);
    const auto canvasDeviceStart = Clock::now();
    // An empty canvas skips the pass and leaves its stats at their defaults, though beforeCanvas
    // has already run.
    if (!canvas_.quads().empty()) stats.canvas = device_->DrawCanvas(canvas_, width_, height_);
    stats.deviceMs += MsSince(canvasDeviceStart);
    stats.passes = device_->lastPassTimes();
    last_ = stats;
    // Device meshes whose source is gone are freed on every 120th Render, so one can linger for up
    // to that many drawn frames.
    if (++frames_ % 120 == 0) PruneMeshes();
}

}  // namespace engine
