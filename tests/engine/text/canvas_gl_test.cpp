// The 2-D pass on an offscreen OpenGL context: rectangles and text land where they were put.
#include "engine/render/gl_render_device.h"
#include "engine/text/font_atlas.h"
#include "tests/support/offscreen_window.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasGl, RectanglesAndTextDrawWhereTheyArePutInOrder) {
    std::string error;
    auto window = velkor::testing::OpenOffscreenWindow(400, 200, error);
    ASSERT_NE(window, nullptr) << error;
    auto device = engine::GlRenderDevice::Create(error);
    ASSERT_NE(device, nullptr) << error;
    auto atlas = engine::FontAtlas::Create({"DejaVu Sans"}, 40, error);
    ASSERT_NE(atlas, nullptr) << error;
    engine::FontTexture fontTexture(*atlas, *device);

    engine::FrameSetup setup;
    setup.width = window->drawableWidth();
    setup.height = window->drawableHeight();
    device->BeginFrame(setup);
    device->EndFrame();

    engine::Canvas canvas;
    canvas.AddRect({10, 10}, {110, 60}, {1, 0, 0, 1});
    canvas.AddRect({60, 10}, {160, 60}, {0, 0, 1, 0.5f});  // over the red one's right half
    atlas->AddText(canvas, fontTexture.texture(), "HH", {200, 100}, 1.0f, {0, 1, 0, 1});
    fontTexture.Sync();  // the two new glyphs go up before the pass
    const glm::vec2 size = atlas->Measure("HH");
    const auto stats = device->DrawCanvas(canvas, setup.width, setup.height);
    EXPECT_EQ(stats.drawCalls, 2);  // the white rectangles, then the glyphs

    engine::Image image;
    ASSERT_TRUE(device->ReadPixels(image));
    EXPECT_EQ(image.At(30, 30), glm::u8vec4(255, 0, 0, 255));
    const auto mixed = image.At(80, 30);
    EXPECT_NEAR(mixed.r, 128, 3);
    EXPECT_NEAR(mixed.b, 128, 3);
    EXPECT_EQ(image.At(300, 30).r + image.At(300, 30).g + image.At(300, 30).b, 0);

    int green = 0;
    for (int y = 100; y < 100 + int(size.y); ++y)
        for (int x = 200; x < 200 + int(size.x); ++x) green += image.At(x, y).g > 200;
    // Two H's are mostly their stems: a clear share of the box, far from all of it.
    const int box = int(size.x * size.y);
    EXPECT_GT(green, box / 10);
    EXPECT_LT(green, box / 2);
}

}  // namespace
