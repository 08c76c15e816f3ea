#pragma once

// A drawn match with its HUD on an offscreen GL context, in landscape and portrait. Pictures go
// where VELKOR_UI_SHOTS points (under screens/), for a person to look at; else to a temporary
// folder, and the tests still check what is drawn.
#include "engine/render/gl_render_device.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/text/font_atlas.h"
#include "tests/support/offscreen_window.h"
#include "tests/view/hud_fixture.h"
#include "view/camera/camera_follow.h"
#include "view/camera/camera_fov_fit.h"
#include "view/camera/portrait_turn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace velkor::testing {

// The window and its GL device, made before the interface that draws on it.
struct OffscreenGl {
    explicit OffscreenGl(glm::ivec2 size) {
        window = OpenOffscreenWindow(size.x, size.y, error);
        if (window) device = engine::GlRenderDevice::Create(error);
    }
    std::string error;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderDevice> device;
};

struct Orientation {
    glm::ivec2 size;
    const char* name;
    friend void PrintTo(const Orientation& o, std::ostream* out) { *out << o.name; }
};

class MatchShots : protected OffscreenGl, public HudTest, public ::testing::WithParamInterface<Orientation> {
protected:
    MatchShots() : OffscreenGl(GetParam().size), HudTest(device.get()) {}

    void SetUp() override {
        ASSERT_NE(device, nullptr) << error;
        size = GetParam().size;
        renderer = std::make_unique<engine::SceneRenderer>(app, *device);
        renderer->SetTargetSize(size.x, size.y);
        font = engine::FontAtlas::Create({std::begin(engine::FontAtlas::kDefaultFamilies), std::end(engine::FontAtlas::kDefaultFamilies)}, 20, error);
        ASSERT_NE(font, nullptr) << error;
        fontTexture = std::make_unique<engine::FontTexture>(*font, *device);
        renderer->beforeCanvas = [this] { fontTexture->Sync(); };
        host->font = font.get();
        host->fontTexture = fontTexture->texture();
        host->screen = size;
        // The camera was made for the default screen: turned now, as it is for a portrait one.
        auto* follow = host->cameraObject->GetComponent<Velkor::CameraFollow>();
        if (follow) follow->viewTurn = Velkor::PortraitTurnDegrees(size);
        if (auto* fov = host->cameraObject->GetComponent<Velkor::CameraFovAspect>()) {
            fov->screen = size;
            fov->turned = follow && follow->viewTurn != 0.0f;
            fov->UpdateCrop();
        }
        room->ball->ballState = Velkor::BallState::Normal;
        room->ball->position = {4, 0, 2};
    }
    void TearDown() override { renderer.reset(); }

    // The match drawn, then the interface over it, as the program's frame does. `settle` frames
    // let the labels' and the interface's glyphs settle in; a moment caught at its peak takes one.
    engine::Image Draw(int settle = 3) {
        engine::Image image;
        for (int i = 0; i < settle; ++i) {
            Frames(1);
            engine::Canvas canvas;
            ui.Update(0.5f);  // what came up has eased in
            ui.Draw(canvas);
            device->DrawCanvas(canvas, size.x, size.y);
        }
        EXPECT_TRUE(device->ReadPixels(image));
        return image;
    }
    // Writes `image` as NAME_landscape.png or NAME_portrait.png.
    void Write(const std::string& name, const engine::Image& image) const {
        const char* dir = std::getenv("VELKOR_UI_SHOTS");
        const std::filesystem::path out = dir ? std::filesystem::path(dir) / "screens" : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(out);
        EXPECT_TRUE(engine::WritePng((out / (name + "_" + GetParam().name + ".png")).string(), image));
    }
    engine::Image Shoot(const std::string& name, int settle = 3) {
        engine::Image image = Draw(settle);
        Write(name, image);
        return image;
    }
    // The colour in the middle of a widget as drawn.
    glm::u8vec4 At(const engine::Image& image, const engine::ui::Widget& w, glm::vec2 offset = {0, 0}) const {
        const glm::vec2 c = w.computedRect().center() + offset;
        return image.At(int(c.x), int(c.y));
    }
    static bool Near(glm::u8vec4 a, glm::vec4 b, int tolerance = 14) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(int(a[i]) - int(std::lround(b[i] * 255.0f))) > tolerance) return false;
        return true;
    }

    glm::ivec2 size{1280, 720};
    std::unique_ptr<engine::SceneRenderer> renderer;
    std::unique_ptr<engine::FontAtlas> font;
    std::unique_ptr<engine::FontTexture> fontTexture;
};

inline const auto kOrientations = ::testing::Values(Orientation{{1280, 720}, "landscape"}, Orientation{{720, 1280}, "portrait"});
inline std::string OrientationName(const ::testing::TestParamInfo<Orientation>& info) { return info.param.name; }

}  // namespace velkor::testing
