/*
 * Draws the developer overlay over a black offscreen frame and reads the pixels back to see
 * whether it appeared. The window comes first, then the render device, then the overlay. The same
 * frame is drawn hidden, shown and hidden again, with Toggle between, and while hidden the overlay
 * must also decline a mouse click.
 */
#include "engine/debug/dev_overlay.h"

#include "engine/render/gl_render_device.h"
#include "engine/scene/world.h"
#include "tests/support/offscreen_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(DevOverlayTest, DrawsTheInspectorOnlyWhileShownAndTakesNoEventsWhenHidden) {
    std::string error;
    auto window = velkor::testing::OpenOffscreenWindow(640, 480, error);
    ASSERT_NE(window, nullptr) << error;
    auto device = engine::GlRenderDevice::Create(error);
    ASSERT_NE(device, nullptr) << error;
    auto overlay = engine::DevOverlay::Create(*window, error);
    ASSERT_NE(overlay, nullptr) << error;
    EXPECT_EQ(engine::DevOverlay::Create(*window, error), nullptr);  // one at a time

    engine::World world;
    engine::GameObject* root = world.CreateObject("Arena", nullptr);
    world.CreateObject("Ball", root);
    engine::FrameTimings timings;
    for (int i = 0; i < 10; ++i) timings.Push(16.0f + float(i));

    // Renders one frame and returns how many sampled pixels are not black. The scene draws nothing
    // and clears to black, so a lit pixel can come only from the overlay.
    auto frame = [&] {
        engine::FrameSetup setup;
        setup.width = window->drawableWidth();
        setup.height = window->drawableHeight();
        setup.clearColor = {0, 0, 0, 1};
        device->BeginFrame(setup);
        device->EndFrame();
        overlay->Draw(world, timings);
        engine::Image image;
        EXPECT_TRUE(device->ReadPixels(image));
        int lit = 0;
        // Every fourth pixel is sampled, 48 rows of 73, or 3504 in all, so the threshold of 500 is
        // about a seventh of them. The sum is taken before the comparison, so a pixel adds 0 or 1.
        for (int y = 10; y < 200; y += 4)
            for (int x = 10; x < 300; x += 4) lit += image.At(x, y).r + image.At(x, y).g + image.At(x, y).b > 0;
        return lit;
    };
    EXPECT_EQ(frame(), 0);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    EXPECT_FALSE(overlay->HandleEvent(&click));
    overlay->Toggle();
    EXPECT_GT(frame(), 500);  // the inspector's window covers that corner
    overlay->Toggle();
    EXPECT_EQ(frame(), 0);
}

}  // namespace
