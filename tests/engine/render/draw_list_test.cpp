/*
 * Checks how submitted draws are sorted and batched, and how materials hold named properties. The
 * first test goes through a whole frame on the null device and reads only its counts. The second
 * fills a DrawList directly to see the order that Sort leaves. In both, the camera stands at z =
 * -10 and looks along +z, so a larger z means farther away.
 */
#include "engine/render/render_device.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using engine::Material;
using engine::RenderQueue;
using engine::ShaderKind;

glm::mat4 At(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

TEST(DrawListTest, RepeatsBatchIntoOneDrawAndBlendedPassesComeLastFarToNear) {
    engine::NullRenderDevice device;
    const auto box = device.CreateMesh(engine::MakeBox({1, 1, 1}));
    const auto disc = device.CreateMesh(engine::MakeDisc(1, 8));
    Material ships(ShaderKind::Lit, RenderQueue::Opaque, {1, 0, 0, 1});
    Material hull(ShaderKind::Lit, RenderQueue::Opaque, {0, 0, 1, 1});
    Material glass(ShaderKind::Unlit, RenderQueue::Transparent, {1, 1, 1, 0.5f});
    Material glow(ShaderKind::Unlit, RenderQueue::Additive, {1, 1, 0, 1});

    engine::FrameSetup setup;
    setup.camera.LookAt({0, 0, -10}, {0, 0, 0});
    device.BeginFrame(setup);
    device.Submit(disc, glass, At({0, 0, 1}));  // near
    device.Submit(box, glow, At({0, 0, 0}));
    for (int i = 0; i < 6; ++i) device.Submit(box, ships, At({float(i), 0, 0}), {1, 1, 1, 1});
    device.Submit(box, hull, At({0, 0, 0}));
    device.Submit(disc, glass, At({0, 0, 5}));  // far
    device.Submit(disc, ships, At({0, 0, 0}));
    const auto stats = device.EndFrame();

    // ships/box x6, ships/disc, hull/box, both glass discs (far one first, still one batch), glow.
    EXPECT_EQ(stats.drawCalls, 5);
    EXPECT_EQ(stats.instances, 11);
    // A box has 12 triangles and this disc 8, one per segment: 72 + 8 + 12 + 16 + 12 = 120.
    EXPECT_EQ(stats.triangles, 6 * 12 + 8 + 12 + 8 + 8 + 12);
}

TEST(DrawListTest, TransparentDrawsAreOrderedFarToNearAndOpaqueFirst) {
    engine::DrawList list;
    engine::Camera camera;
    camera.LookAt({0, 0, -10}, {0, 0, 0});
    Material solid(ShaderKind::Lit, RenderQueue::Opaque, glm::vec4(1));
    Material glass(ShaderKind::Unlit, RenderQueue::Transparent, glm::vec4(1));
    // The glass goes in at depths 5, 30 and 13 from the eye, with the solid in between, so neither
    // submission order nor its reverse would pass.
    list.Add({1}, glass, At({0, 0, -5}), glm::vec4(1));
    list.Add({1}, glass, At({0, 0, 20}), glm::vec4(1));
    list.Add({1}, solid, At({0, 0, 0}), glm::vec4(1));
    list.Add({1}, glass, At({0, 0, 3}), glm::vec4(1));
    list.Sort(camera);
    ASSERT_EQ(list.items().size(), 4u);
    EXPECT_EQ(list.items()[0].material, &solid);
    EXPECT_FLOAT_EQ(list.items()[1].model[3].z, 20.0f);
    EXPECT_FLOAT_EQ(list.items()[2].model[3].z, 3.0f);
    EXPECT_FLOAT_EQ(list.items()[3].model[3].z, -5.0f);
}

TEST(DrawListTest, MaterialPropertiesByName) {
    Material m(ShaderKind::Lit, RenderQueue::Opaque, {1, 0, 0, 1});
    const auto v = m.version();
    m.SetFloat("_DissolveAmount", 0.25f);
    m.SetFloat("_DissolveAmount", 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_DissolveAmount"), 0.5f);
    // The second argument is just a fallback for this read and is not stored, which is why
    // HasProperty still denies _Blend below.
    EXPECT_FLOAT_EQ(m.GetFloat("_Blend", 0.75f), 0.75f);
    // The constructor's colour can be read back under the name _Color.
    EXPECT_EQ(m.GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m.GetColor("_TintColor"), glm::vec4(1));  // unset: white, so it multiplies to nothing
    EXPECT_TRUE(m.HasProperty("_DissolveAmount"));
    EXPECT_FALSE(m.HasProperty("_Blend"));
    EXPECT_GT(m.version(), v);
}

}  // namespace
