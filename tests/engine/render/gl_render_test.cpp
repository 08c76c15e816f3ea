// Real drawing on an offscreen OpenGL context: no display needed.
#include "engine/io/files.h"
#include "engine/render/gl_render_device.h"
#include "tests/support/offscreen_window.h"
#include "tests/support/test_app.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_SIMD  // its SSE2 paths need an optimised build; a test reads a few small images
#include <stb/stb_image.h>

namespace {

using engine::Material;
using engine::RenderQueue;
using engine::ShaderKind;

// Gives each test its own offscreen window, device and frame setup. GoogleTest builds a new
// fixture object per test, so a test may change the camera, clear colour or lights without putting
// them back. The usual path is CreateMesh, then Draw, then PixelAt at a world point.
class GlRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = velkor::testing::OpenOffscreenWindow(320, 180, error);
        // A fatal failure leaves SetUp and makes GoogleTest skip the test body, so no test runs
        // with a null window or device.
        ASSERT_NE(window, nullptr) << error;
        device = engine::GlRenderDevice::Create(error);
        ASSERT_NE(device, nullptr) << error;
        setup.width = window->drawableWidth();
        setup.height = window->drawableHeight();
        setup.camera.aspect = float(setup.width) / float(setup.height);
        setup.camera.LookAt({0, 30, 0}, {0, 0, 0}, {0, 0, 1});
        setup.clearColor = {0, 0, 0, 1};
        setup.ambient = glm::vec3(1.0f);  // full ambient: colours come out as authored
        setup.sun.intensity = 0.0f;
    }

    // Projects through the current camera, so the camera must not change between Draw and this
    // call. Viewport y counts up while image rows count down: on a 320 x 180 image the viewport
    // point (0.5, 0.25) lands on column 160, row int(0.75 * 180) = 135. The point must lie inside
    // the picture, since a viewport x of 1.0 gives a column one past the last.
    glm::u8vec4 PixelAt(const engine::Image& image, glm::vec3 world) const {
        const glm::vec3 v = setup.camera.WorldToViewportPoint(world);
        const int x = int(v.x * float(image.width));
        const int y = int((1.0f - v.y) * float(image.height));
        return image.At(x, y);
    }

    // Runs one whole frame and reads it back. The setup is handed over at BeginFrame, so tests
    // change it before calling this. The stats member holds the latest frame's counts only. The
    // read-back uses EXPECT because a fatal ASSERT does not compile in a function that returns a
    // value.
    engine::Image Draw(const std::function<void()>& submit) {
        device->BeginFrame(setup);
        submit();
        stats = device->EndFrame();
        engine::Image image;
        EXPECT_TRUE(device->ReadPixels(image));
        return image;
    }

    // Declared before the device, so the device is destroyed first, while the window it was
    // created under still exists.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderDevice> device;
    engine::FrameSetup setup;
    engine::RenderStats stats;
};

TEST_F(GlRender, ABoxShowsItsColourWhereTheCameraProjectsItAndNowhereElse) {
    const auto box = device->CreateMesh(engine::MakeBox({2, 2, 2}));
    Material red(ShaderKind::Lit, RenderQueue::Opaque, {1, 0, 0, 1});
    // Off both axes, so a picture mirrored in x or turned upside down would move the box away from
    // this point.
    const glm::vec3 at(8, 0, 5);
    const auto image = Draw([&] { device->Submit(box, red, glm::translate(glm::mat4(1), at)); });
    EXPECT_EQ(stats.drawCalls, 1);
    const auto hit = PixelAt(image, at);
    EXPECT_GT(hit.r, 200);
    EXPECT_LT(hit.g, 30);
    const auto mirrored = PixelAt(image, {-8, 0, 5});  // would be red if the view were mirrored
    EXPECT_LT(mirrored.r, 30);
    const auto flipped = PixelAt(image, {8, 0, -5});
    EXPECT_LT(flipped.r, 30);
}

TEST_F(GlRender, OneSidedShapesShowTheirFrontOnlyAndTintsMultiply) {
    const auto disc = device->CreateMesh(engine::MakeDisc(3, 24));  // faces +y, towards the camera
    Material white(ShaderKind::Unlit, RenderQueue::Opaque, {1, 1, 1, 1});
    const glm::vec3 up(-6, 0, 0), down(6, 0, 0);
    const auto image = Draw([&] {
        device->Submit(disc, white, glm::translate(glm::mat4(1), up), {0, 1, 0, 1});
        // Turned over: its back faces the camera and is culled.
        device->Submit(disc, white, glm::rotate(glm::translate(glm::mat4(1), down), glm::pi<float>(), {1, 0, 0}));
    });
    const auto front = PixelAt(image, up);
    EXPECT_GT(front.g, 200);
    EXPECT_LT(front.r, 30);
    // This disc is white and untinted, so red would be high if its back were drawn; culled, it
    // leaves the black clear colour.
    EXPECT_LT(PixelAt(image, down).r, 30);
    EXPECT_EQ(stats.drawCalls, 1);  // one mesh, one material: both instances in one call
}

TEST_F(GlRender, BlendedPassesMixWithWhatIsBehind) {
    const auto box = device->CreateMesh(engine::MakeBox({4, 1, 4}));
    Material blue(ShaderKind::Unlit, RenderQueue::Opaque, {0, 0, 1, 1});
    Material glass(ShaderKind::Unlit, RenderQueue::Transparent, {1, 0, 0, 0.5f});
    Material glow(ShaderKind::Unlit, RenderQueue::Additive, {0, 1, 0, 1});
    const auto image = Draw([&] {
        // The glass is submitted before the blue box it covers. Drawn in that order, the pixel
        // would lack either red or blue, so the even mix below shows that the transparent queue
        // runs after the opaque one.
        device->Submit(box, glass, glm::translate(glm::mat4(1), {0, 2, 0}));  // above the blue one
        device->Submit(box, blue, glm::mat4(1));
        device->Submit(box, glow, glm::translate(glm::mat4(1), {10, 0, 0}));
    });
    const auto mixed = PixelAt(image, {0, 2, 0});
    EXPECT_NEAR(mixed.r, 128, 20);
    EXPECT_NEAR(mixed.b, 128, 20);
    EXPECT_GT(PixelAt(image, {10, 0, 0}).g, 200);
}

TEST_F(GlRender, TheSkyIsItsGradientAndBlendsIntoTheSecondSky) {
    const auto sphere = device->CreateMesh(engine::MakeSphere(1, 16, 24));
    Material sky(ShaderKind::Sky, RenderQueue::Opaque, glm::vec4(1));
    sky.SetColor("_SkyTop", {0, 0, 1, 1});
    sky.SetColor("_SkyHorizon", {1, 0, 0, 1});
    sky.SetColor("_SkyTop2", {0, 1, 0, 1});
    sky.SetColor("_SkyHorizon2", {0, 1, 0, 1});
    setup.camera.LookAt({0, 0, 0}, {0, 0, 10});  // looking at the horizon
    // The camera sits at the centre of this sphere and sees it from the inside.
    const glm::mat4 around = glm::scale(glm::mat4(1), glm::vec3(500));
    auto centre = Draw([&] { device->Submit(sphere, sky, around); });
    const auto horizon = centre.At(centre.width / 2, centre.height / 2);
    EXPECT_GT(horizon.r, 200);
    EXPECT_LT(horizon.b, 60);
    // The small z keeps the view from lying exactly along the up axis, where no sideways direction
    // could be derived.
    setup.camera.LookAt({0, 0, 0}, {0, 10, 0.01f});  // straight up
    const auto up = Draw([&] { device->Submit(sphere, sky, around); });
    EXPECT_GT(up.At(up.width / 2, up.height / 2).b, 200);
    // At 1 only the second pair of colours is left, and both of those are green.
    sky.SetFloat("_Blend", 1.0f);
    const auto second = Draw([&] { device->Submit(sphere, sky, around); });
    EXPECT_GT(second.At(second.width / 2, second.height / 2).g, 200);
}

TEST_F(GlRender, PostProcessingGlowsAroundBrightThingsAndDarkensTheCornersByQuality) {
    const auto box = device->CreateMesh(engine::MakeBox({2, 2, 2}));
    Material white(ShaderKind::Unlit, RenderQueue::Opaque, glm::vec4(1));
    struct Case {
        int quality;
        bool glow, vignette;
    };
    for (const Case c : {Case{0, false, false}, Case{1, false, true}, Case{2, true, true}, Case{3, true, true}}) {
        SCOPED_TRACE(c.quality);
        device->SetPostProcessing(c.quality);
        // Mid grey leaves room both ways: the glow can brighten it and the vignette can darken it,
        // which white or black would hide.
        setup.clearColor = {0.5f, 0.5f, 0.5f, 1};
        const auto image = Draw([&] { device->Submit(box, white, glm::mat4(1)); });
        const glm::vec3 edge = setup.camera.WorldToViewportPoint({1, 0, 0});
        const int x = int(edge.x * float(image.width)) + 4, y = image.height / 2;  // just beside the box
        const auto beside = image.At(x, y);
        // Another 40 pixels out serves as the background without glow, on the same row so that
        // only the distance from the box differs.
        const auto far = image.At(x + 40, y);
        if (c.glow)
            EXPECT_GT(int(beside.r), int(far.r) + 3);
        else
            EXPECT_NEAR(int(beside.r), int(far.r), 1);
        // The middle sample sits a quarter of the way down, because the white box covers the exact
        // centre.
        const int corner = image.At(0, 0).r, middle = image.At(image.width / 2, image.height / 4).r;
        if (c.vignette)
            EXPECT_LT(corner, middle - 10);
        else
            EXPECT_EQ(corner, middle);
    }
}

// A point light only lights what lies in its range; what lies out of every light's range shows
// the same colours as it would in the full lighting.
TEST_F(GlRender, APointLightBrightensOnlyWhatItReachesAndTheRestIsLitAsBefore) {
    const auto box = device->CreateMesh(engine::MakeBox({2, 2, 2}));
    Material grey(ShaderKind::Lit, RenderQueue::Opaque, {0.5f, 0.5f, 0.5f, 1});
    setup.ambient = glm::vec3(0.3f);
    // The fixture turns the sun off; it is on here so that its share of the lighting is compared
    // too.
    setup.sun.intensity = 0.6f;
    const glm::vec3 near(8, 0, 0), far(-8, 0, 0), lamp(8, 2, 0);
    // Draws the same two boxes with no lamp, a black one or a white one. The lamp hangs 1 unit
    // above the near box's top, well within its range of 4, while the far box's nearest side is 15
    // units away along x.
    auto frame = [&](std::optional<glm::vec3> lampColor) {
        setup.pointLights.clear();
        if (lampColor) setup.pointLights.push_back(engine::PointLight{lamp, *lampColor, 4.0f, 1.0f});
        const auto image = Draw([&] {
            device->Submit(box, grey, glm::translate(glm::mat4(1), near));
            device->Submit(box, grey, glm::translate(glm::mat4(1), far));
        });
        // One unit up is the centre of a box's top face, the surface the camera sees.
        return std::pair{PixelAt(image, near + glm::vec3(0, 1, 0)), PixelAt(image, far + glm::vec3(0, 1, 0))};
    };
    const auto [nearUnlit, farUnlit] = frame(std::nullopt);
    const auto [nearDark, farDark] = frame(glm::vec3(0.0f));  // in range, adding nothing
    const auto [nearLit, farLit] = frame(glm::vec3(1.0f));
    EXPECT_EQ(nearUnlit, farUnlit) << "the sun alone lights both alike";
    EXPECT_NEAR(int(nearDark.r), int(nearUnlit.r), 1) << "a box out of every light's reach is lit as the full lighting lights it";
    EXPECT_GT(int(nearLit.r), int(nearUnlit.r) + 20);
    // The far box is out of reach in all three frames, so it must match exactly; the near box is
    // allowed a difference of 1 because it changes from one kind of lighting to the other.
    EXPECT_EQ(farLit, farUnlit) << "the light does not reach the far box";
    EXPECT_EQ(farDark, farUnlit);
}

// A slab far wider than a light's reach is lit by it only on a patch round the light: there it
// shows what a piece of the slab lit all over shows, and everywhere else the sun's colours, wherever
// on the picture the patch falls.
TEST_F(GlRender, ALightOnAWideSlabBrightensItsPatchAsOnASmallPieceAndNothingElse) {
    const auto slab = device->CreateMesh(engine::MakeBox({30, 1, 16}));
    const auto piece = device->CreateMesh(engine::MakeBox({2, 1, 2}));
    Material grey(ShaderKind::Lit, RenderQueue::Opaque, {0.5f, 0.5f, 0.5f, 1});
    setup.ambient = glm::vec3(0.3f);
    setup.sun.intensity = 0.6f;
    // Lowers the 1-unit-thick meshes by half, so their top faces lie at y = 0, where the spots
    // are.
    const glm::mat4 sunk = glm::translate(glm::mat4(1), {0, -0.5f, 0});
    for (const glm::vec3 spot : {glm::vec3(9, 0, 4), glm::vec3(-9, 0, -4), glm::vec3(-9, 0, 4), glm::vec3(0, 0, 0)}) {
        auto frame = [&](engine::MeshHandle mesh, glm::vec3 at, bool lamp) {
            setup.pointLights.clear();
            // From 1 unit up, a range of 3 covers a circle of radius sqrt(9 - 1), about 2.8, on
            // the slab. The corners of the small piece's top are sqrt(3), about 1.7, from the
            // lamp, so the whole piece top is in range.
            if (lamp) setup.pointLights.push_back(engine::PointLight{spot + glm::vec3(0, 1, 0), glm::vec3(1.0f), 3.0f, 1.0f});
            return Draw([&] { device->Submit(mesh, grey, glm::translate(glm::mat4(1), at) * sunk); });
        };
        const auto dark = frame(slab, {0, 0, 0}, false), lit = frame(slab, {0, 0, 0}, true), small = frame(piece, spot, true);
        const auto under = PixelAt(lit, spot);
        EXPECT_GT(int(under.r), int(PixelAt(dark, spot).r) + 20) << spot.x << "," << spot.z;
        EXPECT_NEAR(int(under.r), int(PixelAt(small, spot).r), 1) << spot.x << "," << spot.z << ": as a piece lit all over";
        for (const glm::vec3 away : {glm::vec3(5, 0, 0), glm::vec3(-5, 0, 0), glm::vec3(0, 0, 4), glm::vec3(0, 0, -4)}) {
            // Keeps the sample on the 30 x 16 slab and still outside the patch: from z = 4, a step
            // of 4 is cut from 8 to 7.5, which is 3.5 from the spot.
            const glm::vec3 at = glm::clamp(spot + away, glm::vec3(-14, 0, -7.5f), glm::vec3(14, 0, 7.5f));
            EXPECT_EQ(PixelAt(lit, at), PixelAt(dark, at)) << spot.x << "," << spot.z << " seen at " << at.x << "," << at.z;
        }
    }
}

// A timed frame counts each draw to the pass it was submitted as, and each post-processing pass;
// the frame after it, not asked for, is not timed.
TEST_F(GlRender, AFrameAskedToBeTimedCountsItsPassesAndTheNextIsNot) {
    using engine::FramePass;
    const auto box = device->CreateMesh(engine::MakeBox({2, 2, 2}));
    Material white(ShaderKind::Unlit, RenderQueue::Opaque, glm::vec4(1));
    // Bloom has to be on for its pass to have a time; quality 2 turns on both the glow and the
    // vignette.
    device->SetPostProcessing(2);
    const auto frame = [&] {
        device->Submit(box, white, glm::mat4(1), glm::vec4(1), FramePass::Ships);
        device->Submit(box, white, glm::translate(glm::mat4(1), {5, 0, 0}), glm::vec4(1), FramePass::Ships);
    };
    // The request covers one frame and has to come before that frame begins.
    device->TimeNextFrameByPass();
    Draw(frame);
    const engine::FramePassTimes timed = device->lastPassTimes();
    ASSERT_TRUE(timed.measured);
    for (FramePass p : {FramePass::Ships, FramePass::Bloom, FramePass::Composite}) EXPECT_GT(timed[p], 0.0) << engine::FramePassName(p);
    for (FramePass p : {FramePass::Sky, FramePass::Arena, FramePass::Particles, FramePass::Trails, FramePass::Canvas})
        EXPECT_EQ(timed[p], 0.0) << engine::FramePassName(p);
    Draw(frame);
    EXPECT_FALSE(device->lastPassTimes().measured);
    // The old times are cleared as well, not merely marked as not measured.
    EXPECT_EQ(device->lastPassTimes()[FramePass::Ships], 0.0);
}

TEST_F(GlRender, AScreenshotIsAPngOfTheFrame) {
    const auto box = device->CreateMesh(engine::MakeBox({30, 1, 30}));
    Material yellow(ShaderKind::Unlit, RenderQueue::Opaque, {1, 1, 0, 1});
    const auto image = Draw([&] { device->Submit(box, yellow, glm::mat4(1)); });
    velkor::testing::TempDir dir;
    const auto path = dir.path() / "shot.png";
    ASSERT_TRUE(engine::WritePng(path.string(), image));
    const auto bytes = engine::ReadFile(path);
    ASSERT_TRUE(bytes);
    int w = 0, h = 0, n = 0;
    // The last argument asks for 4 channels whatever the file holds, so the pixel offset below can
    // count 4 bytes per pixel; n gets the file's own channel count.
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes->data()),
                                              int(bytes->size()), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, image.width);
    EXPECT_EQ(h, image.height);
    // Row times width plus column, times 4 bytes: at 320 x 180 that is (90 * 320 + 160) * 4 =
    // 115840.
    const std::size_t centre = (std::size_t(h / 2) * std::size_t(w) + std::size_t(w / 2)) * 4;
    EXPECT_GT(px[centre], 200);
    EXPECT_GT(px[centre + 1], 200);
    EXPECT_LT(px[centre + 2], 30);
    stbi_image_free(px);
    // An image with no pixels is refused and reported by the return value.
    EXPECT_FALSE(engine::WritePng((dir.path() / "empty.png").string(), engine::Image{}));
}

}  // namespace
