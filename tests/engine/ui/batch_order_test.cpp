// Regrouping the 2-D pass by texture: fewer draw calls, and what covered what still does.
#include "engine/ui/batch_order.h"

#include "engine/render/render_device.h"
#include "engine/ui/ui_root.h"
#include "tests/engine/ui/sample_screen.h"

#include <gtest/gtest.h>

namespace {

using engine::Canvas;
using engine::TextureHandle;

Canvas::Quad At(float x, float y, std::uint32_t texture, float size = 10) {
    Canvas::Quad q;
    q.min = {x, y};
    q.max = {x + size, y + size};
    q.texture = TextureHandle{texture};
    q.color = {x, y, static_cast<float>(texture), 1};  // tells the quads apart
    return q;
}

// Index in `out` of the quad made by At(x, y, …).
std::size_t Find(const Canvas& out, float x, float y) {
    for (std::size_t i = 0; i < out.quads().size(); ++i)
        if (out.quads()[i].min == glm::vec2(x, y)) return i;
    return out.quads().size();
}

TEST(BatchOrder, SeparateQuadsGroupByTextureButOverlapsKeepTheirOrder) {
    Canvas in;
    // Panels (texture 1) each with a label (texture 2) on top, side by side: 1 2 1 2 1 2.
    for (int i = 0; i < 3; ++i) {
        in.Add(At(100.0f * i, 0, 1, 50));
        in.Add(At(100.0f * i + 10, 10, 2));
    }
    // A badge over the first label and a panel over it again.
    in.Add(At(12, 12, 1, 4));
    in.Add(At(13, 13, 2, 2));
    Canvas out;
    engine::ui::AppendBatched(in, out);
    ASSERT_EQ(out.quads().size(), in.quads().size());
    EXPECT_EQ(in.BatchCount(), 8);
    EXPECT_EQ(out.BatchCount(), 4);  // panels, labels, the badge, its mark
    // Every overlapping pair in the same order as given.
    for (std::size_t i = 0; i < in.quads().size(); ++i)
        for (std::size_t j = i + 1; j < in.quads().size(); ++j) {
            const auto &a = in.quads()[i], &b = in.quads()[j];
            const bool overlap = a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
            if (overlap) {
                EXPECT_LT(Find(out, a.min.x, a.min.y), Find(out, b.min.x, b.min.y)) << i << " under " << j;
            }
        }
}

TEST(BatchOrder, ClippedAwayPartsDoNotCountAsOverlapAndShapesKeepTheirCorners) {
    Canvas in;
    Canvas::Quad inList = At(0, 0, 1, 100);
    inList.clip = {0, 0, 100, 40};  // only its top shows
    in.Add(inList);
    in.Add(At(10, 50, 2));  // below the clip: not over what shows
    in.Add(At(200, 0, 1));
    in.AddShape({{{300, 0}, {310, 0}, {310, 10}, {310, 10}}, {{0, 0}, {1, 0}, {1, 1}, {1, 1}}}, {1, 1, 1, 1}, TextureHandle{2});
    Canvas out;
    engine::ui::AppendBatched(in, out);
    EXPECT_EQ(out.BatchCount(), 2);
    ASSERT_EQ(out.shapes().size(), 1u);
    EXPECT_EQ(out.shapes()[0].corners[1], glm::vec2(310, 0));
    EXPECT_EQ(out.quads()[static_cast<std::size_t>(Find(out, 300, 0))].shape, 0);
}

// The busy sample screen, all its texts, bars, tiles and the focus outline, in a handful of
// draw calls whatever the window's shape.
TEST(BatchOrder, TheSampleScreenTakesAFewDrawCalls) {
    for (glm::vec2 size : {glm::vec2(1280, 720), glm::vec2(720, 1280)}) {
        engine::NullRenderDevice device;
        engine::ui::UiRoot ui(device);
        ui.SetScreen(size);
        const auto screen = velkor::testing::BuildSampleScreen(ui.safeArea());
        ui.SetFocus(screen.play);
        engine::Canvas canvas;
        ui.Draw(canvas);
        const auto stats = device.DrawCanvas(canvas, int(size.x), int(size.y));
        EXPECT_GT(ui.lastDraw().quads, 300);
        // One texture for every shape, one per font size: a call each, and a few more where
        // text and shapes lie over each other.
        EXPECT_LE(stats.drawCalls, int(ui.fonts().AtlasCount()) + 4) << size.x << "x" << size.y;
        EXPECT_LT(stats.drawCalls * 3, ui.lastDraw().unbatched);
        EXPECT_EQ(stats.drawCalls, ui.lastDraw().batches);
        std::printf("sample screen %gx%g: %d quads in %d draw calls (%d in drawing order), %zu font atlases\n", size.x, size.y,
                    ui.lastDraw().quads, stats.drawCalls, ui.lastDraw().unbatched, ui.fonts().AtlasCount());
    }
}

}  // namespace
