// The interface drawn on an offscreen OpenGL context: colours land on the computed rectangles,
// scroll views cut off what lies outside them, the focus outline shows. Also writes the sample
// screen as pictures for a person to look at.
#include "engine/render/gl_render_device.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_root.h"
#include "tests/engine/ui/sample_screen.h"
#include "tests/support/offscreen_window.h"
#include "tests/support/ui_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using engine::ui::RectTransform;

bool Near(glm::u8vec4 a, glm::vec4 b, int tolerance = 6) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(std::lround(b[i] * 255.0f))) > tolerance) return false;
    return true;
}

class UiGl : public ::testing::Test {
protected:
    void Open(int width, int height) {
        std::string error;
        window = velkor::testing::OpenOffscreenWindow(width, height, error);
        ASSERT_NE(window, nullptr) << error;
        device = engine::GlRenderDevice::Create(error);
        ASSERT_NE(device, nullptr) << error;
        ui = std::make_unique<engine::ui::UiRoot>(*device);
        ui->SetScreen({float(window->drawableWidth()), float(window->drawableHeight())});
    }
    void SetUp() override { Open(640, 360); }

    engine::Image Render(glm::vec4 clear = {0, 0, 0, 1}) {
        engine::FrameSetup setup;
        setup.width = window->drawableWidth();
        setup.height = window->drawableHeight();
        setup.clearColor = clear;
        device->BeginFrame(setup);
        device->EndFrame();
        engine::Canvas canvas;
        ui->Update(0.0f);
        ui->Draw(canvas);
        stats = device->DrawCanvas(canvas, setup.width, setup.height);
        engine::Image image;
        EXPECT_TRUE(device->ReadPixels(image));
        return image;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderDevice> device;
    std::unique_ptr<engine::ui::UiRoot> ui;
    engine::RenderStats stats;
};

TEST_F(UiGl, AButtonsColourFillsItsComputedRectAndItsRoundedCornersStayClear) {
    auto& button = ui->root().Add<engine::ui::Button>("ok", "");
    button.rect = RectTransform::At({1, 1}, {-20, -20}, {200, 80});  // 640x360 is scale 0.5
    const auto image = Render();
    const engine::ui::Rect r = button.computedRect();
    ASSERT_EQ(r.min, glm::vec2(640 - 10 - 100, 360 - 10 - 40));
    const glm::vec4 primary = engine::ui::style::kPrimary;
    EXPECT_TRUE(Near(image.At(int(r.center().x), int(r.center().y)), primary));
    EXPECT_TRUE(Near(image.At(int(r.min.x) + 1, int(r.center().y)), primary));  // the left edge's middle
    EXPECT_TRUE(Near(image.At(int(r.max.x) - 2, int(r.max.y) - 4), primary));   // just inside the round
    EXPECT_TRUE(Near(image.At(int(r.min.x), int(r.min.y)), {0, 0, 0, 1}));      // the very corner is cut
    EXPECT_TRUE(Near(image.At(int(r.min.x) - 2, int(r.center().y)), {0, 0, 0, 1}));
    EXPECT_TRUE(Near(image.At(int(r.center().x), int(r.min.y) - 2), {0, 0, 0, 1}));

    button.interactable = false;  // the disabled look shows at once
    const auto disabled = Render();
    EXPECT_TRUE(Near(disabled.At(int(r.center().x), int(r.center().y)), engine::ui::style::kDisabled));
}

TEST_F(UiGl, AScrollViewHidesWhatLiesOutsideIt) {
    auto& view = ui->root().Add<engine::ui::ScrollView>("list");
    view.rect = RectTransform::At({0, 0}, {100, 100}, {200, 200});  // 50..150 in pixels
    view.raycastTarget = false;
    auto& tall = view.content().Add<engine::ui::Image>("tall");
    tall.rect = RectTransform::At({0, 0}, {-100, -100}, {600, 600});  // far past the view each way
    tall.color = {0, 1, 0, 1};
    const auto image = Render();
    EXPECT_TRUE(Near(image.At(100, 100), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(image.At(51, 51), {0, 1, 0, 1}));
    for (glm::ivec2 p : {glm::ivec2(48, 100), glm::ivec2(152, 100), glm::ivec2(100, 48), glm::ivec2(100, 152), glm::ivec2(10, 10)})
        EXPECT_TRUE(Near(image.At(p.x, p.y), {0, 0, 0, 1})) << p.x << "," << p.y;
}

TEST_F(UiGl, TheFocusOutlineIsDrawnAroundTheFocusedControlOnly) {
    auto& a = ui->root().Add<engine::ui::Button>("a", "");
    a.rect = RectTransform::At({0, 0}, {100, 100}, {200, 100});
    auto& b = ui->root().Add<engine::ui::Button>("b", "");
    b.rect = RectTransform::At({0, 0}, {500, 100}, {200, 100});
    ui->SetFocus(&a);
    const auto image = Render();
    // 3 px of white 3 px outside a's edges (at scale 0.5: 1.5 px out, 2 px wide).
    auto whiteAround = [&](const engine::ui::Rect& r) {
        const int y = int(r.center().y);
        const auto left = image.At(int(r.min.x) - 1, y);
        return left.r > 200 && left.g > 200 && left.b > 200;
    };
    EXPECT_TRUE(whiteAround(a.computedRect()));
    EXPECT_FALSE(whiteAround(b.computedRect()));
    // The glow fades outward: brighter near the outline than farther off.
    const int y = int(a.computedRect().center().y), x = int(a.computedRect().min.x);
    EXPECT_GT(image.At(x - 3, y).r, image.At(x - 6, y).r + 20);
}

TEST_F(UiGl, ARadialFillPaintsTheSweptShareOnly) {
    auto& gauge = ui->root().Add<engine::ui::Image>("gauge");
    gauge.rect = RectTransform::At({0, 0}, {200, 200}, {200, 200});  // 100..200 in pixels
    gauge.color = {1, 0, 0, 1};
    gauge.fill = engine::ui::Image::Fill::Radial;
    gauge.fillAmount = 0.25f;
    const auto image = Render();
    EXPECT_TRUE(Near(image.At(170, 130), {1, 0, 0, 1}));  // up and to the right: swept
    EXPECT_TRUE(Near(image.At(130, 130), {0, 0, 0, 1}));  // up and to the left: not yet
    EXPECT_TRUE(Near(image.At(170, 170), {0, 0, 0, 1}));  // down and to the right: not yet
}

// Written where VELKOR_UI_SHOTS points (the docs folder, when a person wants to look); else to a
// temporary folder, still checked to be a picture of something.
TEST(UiGlSample, TheSampleScreenRendersLandscapeAndPortrait) {
    const char* dir = std::getenv("VELKOR_UI_SHOTS");
    const std::filesystem::path out = dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        std::string error;
        auto window = velkor::testing::OpenOffscreenWindow(size.x, size.y, error);
        ASSERT_NE(window, nullptr) << error;
        auto device = engine::GlRenderDevice::Create(error);
        ASSERT_NE(device, nullptr) << error;
        engine::ui::UiRoot ui(*device);
        ui.SetScreen(glm::vec2(size));
        const auto screen = velkor::testing::BuildSampleScreen(ui.safeArea());
        ui.SetFocus(screen.play);
        engine::Image image;
        // The arena floor behind the menu.
        ASSERT_TRUE(velkor::testing::DrawUiFrame(*device, ui, size, {0.118f, 0.165f, 0.227f, 1}, image));
        const auto path = out / ("ui_sample_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
        ASSERT_TRUE(engine::WritePng(path.string(), image));
        // The primary button shows its colour in its middle, the panel its own.
        const auto play = screen.play->computedRect();
        EXPECT_TRUE(Near(image.At(int(play.min.x) + 8, int(play.center().y)), engine::ui::style::kPrimary, 12));
        const auto panel = screen.panel->computedRect();
        const auto inside = image.At(int(panel.min.x) + 12, int(panel.center().y) + 60);
        EXPECT_LT(std::abs(int(inside.b) - 0x2E), 12);
    }
}

}  // namespace
