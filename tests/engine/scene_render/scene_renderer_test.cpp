// Drawing a world headless: what reaches the device, and what it costs in draw calls.
#include "engine/scene_render/scene_renderer.h"

#include "engine/render/render_device.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/canvas_drawer.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/trail_renderer.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a running app, a camera in its world and a renderer that draws into a device
// which only counts. Tests add objects, step the app with Frames and read the counts from
// lastFrame.
class SceneRender : public velkor::testing::AppTest {
protected:
    SceneRender() {
        engine::GameObject::Create("Camera")->AddComponent<engine::CameraComponent>();
    }
    engine::NullRenderDevice device;
    // Declared after the device because it is built from it: members are constructed in the order
    // they are declared.
    engine::SceneRenderer renderer{app, device};
    std::shared_ptr<engine::Material> material =
        std::make_shared<engine::Material>(engine::ShaderKind::Lit, engine::RenderQueue::Opaque, glm::vec4(1.0f));
};

TEST_F(SceneRender, RenderersSharingAMeshAndMaterialAreOneDrawAndHiddenOnesAreNone) {
    // One mesh and one material object are shared by all ten renderers, which is what lets them go
    // out as a single instanced draw and take a single cache entry.
    auto box = std::make_shared<engine::MeshData>(engine::MakeBox(glm::vec3(1.0f)));
    std::vector<engine::GameObject*> boxes;
    for (int i = 0; i < 10; ++i) {
        auto* o = engine::GameObject::Create("Box");
        o->transform().SetPosition({float(i) * 2.0f, 0, 10});
        o->AddComponent<engine::MeshRenderer>(box, material);
        boxes.push_back(o);
    }
    Frames(1);
    EXPECT_EQ(renderer.lastFrame().scene.drawCalls, 1);
    EXPECT_EQ(renderer.lastFrame().scene.instances, 10);
    // Two ways of hiding are covered, an inactive object and a disabled component, so 10 - 2 = 8
    // instances remain.
    boxes[0]->SetActive(false);
    boxes[1]->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(renderer.lastFrame().scene.instances, 8);
    EXPECT_EQ(renderer.cachedMeshes(), 1u);
}

TEST_F(SceneRender, AMeshNoRendererHoldsAnyMoreIsFreed) {
    auto* o = engine::GameObject::Create("Ball");
    auto* r = o->AddComponent<engine::MeshRenderer>(std::make_shared<engine::MeshData>(engine::MakeSphere(1, 4, 6)), material);
    Frames(1);
    EXPECT_EQ(renderer.cachedMeshes(), 1u);
    // The test kept no pointer of its own to this mesh, so after the reset no renderer holds it.
    r->mesh.reset();
    // At 0.02 s a frame this is 4.8 s, long enough for a sweep to fall inside it.
    Frames(240);  // the cache is swept every couple of seconds, not every frame
    EXPECT_EQ(renderer.cachedMeshes(), 0u);
}

TEST_F(SceneRender, ATrailKeepsOnlyItsTimeAndGrowsOnlyAsItsObjectMoves) {
    auto* o = engine::GameObject::Create("Mover");
    auto* trail = o->AddComponent<engine::TrailRenderer>(material);
    trail->time = 0.2f;
    Frames(5);
    EXPECT_EQ(trail->pointCount(), 2u);  // still: one point left behind, one following
    for (int i = 0; i < 30; ++i) {
        // A new place each frame for 30 frames, or 0.6 s: three times what the trail may remember,
        // so old points must have been dropped.
        o->transform().SetPosition({float(i), 0, 0});
        Frames(1);
    }
    // 0.2 s of 0.02 s frames: about ten points, never the whole path.
    EXPECT_GE(trail->pointCount(), 9u);
    EXPECT_LE(trail->pointCount(), 12u);
    EXPECT_GT(trail->Build({0, 10, 0}).TriangleCount(), 0u);
}

class Label : public engine::CanvasDrawer {
public:
    void DrawCanvas(engine::Canvas& canvas, const engine::Camera&, glm::vec2 size) override {
        // One rectangle per frame, so the canvas pass must report exactly one instance.
        canvas.AddRect({0, 0}, size, glm::vec4(1.0f));
    }
};

TEST_F(SceneRender, CanvasDrawersAddToTheFramesTwoDimensionalPass) {
    engine::GameObject::Create("Label")->AddComponent<Label>();
    int synced = 0;
    // The hook runs once per drawn frame, however many drawers there are to serve.
    renderer.beforeCanvas = [&] { ++synced; };
    Frames(1);
    EXPECT_EQ(renderer.lastFrame().canvas.instances, 1);
    EXPECT_EQ(synced, 1);
}

}  // namespace
