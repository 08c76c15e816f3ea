// The match view drawn for real on an offscreen context: what the person must be able to see.
#include "engine/render/gl_render_device.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/scene_renderer.h"
#include "tests/support/offscreen_window.h"
#include "tests/view/room_fixture.h"
#include "view/ball/ball_view.h"
#include "view/look/palette.h"

#include <gtest/gtest.h>

namespace {

using Velkor::PlayerEffectId;
using Velkor::Team;

// Renders a small match of two Blue and two Red ships offscreen and reads the pixels back to judge
// what shows. SetUp makes the window, then the device, then the renderer on it. A test then
// changes the room, calls Draw to advance frames and fetch an image, and samples that through
// Pixel or Count, which map a world point to image coordinates with the host's camera. Sample
// points come from the views' transforms, so they follow what is drawn and not what the room says.
class MatchRender : public velkor::testing::RoomViewTest {
protected:
    void SetUp() override {
        std::string error;
        window = velkor::testing::OpenOffscreenWindow(640, 360, error);
        ASSERT_NE(window, nullptr) << error;
        device = engine::GlRenderDevice::Create(error);
        ASSERT_NE(device, nullptr) << error;
        renderer = std::make_unique<engine::SceneRenderer>(app, *device);
        renderer->SetTargetSize(window->drawableWidth(), window->drawableHeight());
        Seat("me", Team::Blue, {-12, 0, -6}, Velkor::CharacterId::Bomber);
        Seat("ally", Team::Blue, {-12, 0, 8}, Velkor::CharacterId::Cruiser);
        Seat("enemy", Team::Red, {12, 0, 6}, Velkor::CharacterId::Stealth);
        Seat("enemy2", Team::Red, {12, 0, -8}, Velkor::CharacterId::Jumper);
        room->ball->ballState = Velkor::BallState::Normal;
        room->ball->position = {0, 0, 0};
    }
    // The renderer was built on the app and the device, so it goes first, while both still exist.
    void TearDown() override { renderer.reset(); }

    // The image holds only the last of the frames run. A failed read is recorded without stopping
    // the test, because gtest's ASSERT macros can't be used in a function that returns a value.
    engine::Image Draw(int frames = 30) {
        Frames(frames);
        engine::Image image;
        EXPECT_TRUE(device->ReadPixels(image));
        return image;
    }
    glm::ivec2 Pixel(const engine::Image& image, glm::vec3 world) const {
        auto* camera = host->cameraObject->GetComponent<engine::CameraComponent>();
        const glm::vec3 v = camera->WorldToViewportPoint(world, float(image.width) / float(image.height));
        // Viewport y grows upwards and image rows grow downwards, hence the flip: v.y of 0.75 in a
        // 360-row image lands on row 90.
        return {int(v.x * float(image.width)), int((1.0f - v.y) * float(image.height))};
    }
    // Pixels within `radius` of a world point that `match` accepts.
    template <class F>
    int Count(const engine::Image& image, glm::vec3 world, int radius, F match) const {
        const glm::ivec2 c = Pixel(image, world);
        int n = 0;
        // The area is a square with its far edges left out, so radius 14 covers 28 by 28, at most
        // 784 pixels. Clamping keeps the reads inside the image, and a point well outside it
        // counts zero.
        for (int y = std::max(0, c.y - radius); y < std::min(image.height, c.y + radius); ++y)
            for (int x = std::max(0, c.x - radius); x < std::min(image.width, c.x + radius); ++x)
                if (match(image.At(x, y))) ++n;
        return n;
    }
    static bool Bluish(glm::u8vec4 p) { return p.b > p.r + 60 && p.b > 120; }
    // The lead over green keeps yellows out: (255, 230, 0) fails because 255 is not above 270.
    static bool Reddish(glm::u8vec4 p) { return p.r > p.b + 60 && p.r > p.g + 40 && p.r > 120; }
    glm::vec3 ShipAt(const std::string& uid) const { return View(uid)->modelObjectHolder->transform().position() + glm::vec3(0, 0.8f, 0); }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderDevice> device;
    std::unique_ptr<engine::SceneRenderer> renderer;
};

TEST_F(MatchRender, TheBallShowsItsStateInItsColourWhereItIsDrawn) {
    struct Case {
        const char* name;
        std::string holder;
        glm::vec3 velocity;
        glm::vec4 color;
    };
    const Case cases[] = {
        {"free", "", {0, 0, 0}, Velkor::Palette::BallFree},
        {"held by red", "enemy", {0, 0, 0}, Velkor::Palette::Red},
        {"held by blue", "me", {0, 0, 0}, Velkor::Palette::Blue},
        {"shot", "me", {40, 0, 0}, Velkor::Palette::BallShot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        room->ball->capturedUid = c.holder;
        room->ball->velocity = c.velocity;
        // A ball with a holder is Captured only at rest: "me" at speed 0 gives Captured, "me" at
        // speed 40 gives Normal, which is the shot case.
        room->ball->ballState = c.holder.empty() || glm::length(c.velocity) > 0 ? Velkor::BallState::Normal : Velkor::BallState::Captured;
        room->ball->position = {0, 0, -2};
        const engine::Image image = Draw(3);
        const glm::ivec2 at = Pixel(image, host->ballView->transform().position() + glm::vec3(0, 1.5f, 0));
        const glm::u8vec4 p = image.At(at.x, at.y);
        // Palette channels run from 0 to 1 and pixels from 0 to 255, so a channel of 0.5 becomes
        // 127.5 and accepts 116 to 139.
        const glm::vec4 want = c.color * 255.0f;
        EXPECT_NEAR(p.r, want.r, 12);
        EXPECT_NEAR(p.g, want.g, 12);
        EXPECT_NEAR(p.b, want.b, 12);
    }
}

TEST_F(MatchRender, EachTeamsColourShowsOnItsShipsAndNotTheOthers) {
    const engine::Image image = Draw();
    for (const char* uid : {"me", "ally"}) {
        EXPECT_GT(Count(image, ShipAt(uid), 14, Bluish), 20) << uid;
        EXPECT_EQ(Count(image, ShipAt(uid), 14, Reddish), 0) << uid;
    }
    for (const char* uid : {"enemy", "enemy2"}) {
        EXPECT_GT(Count(image, ShipAt(uid), 14, Reddish), 20) << uid;
        EXPECT_EQ(Count(image, ShipAt(uid), 14, Bluish), 0) << uid;
    }
}

TEST_F(MatchRender, AStealthedEnemyIsNotDrawnForThePersonWhileAStealthedAllyStaysFaint) {
    auto any = [](glm::u8vec4 p) { return Reddish(p) || Bluish(p); };
    const engine::Image before = Draw();
    const int enemyBefore = Count(before, ShipAt("enemy"), 14, any);
    const int allyBefore = Count(before, ShipAt("ally"), 14, any);
    // Both ships must show first, or the enemy's zero count after the effect would prove nothing.
    ASSERT_GT(enemyBefore, 20);
    ASSERT_GT(allyBefore, 20);
    Effect("enemy", PlayerEffectId::Stealth, 5.0f);
    Effect("ally", PlayerEffectId::Stealth, 5.0f);
    Seconds(1.0f);  // the enemy's hull has dissolved
    const engine::Image after = Draw();
    EXPECT_EQ(Count(after, ShipAt("enemy"), 14, Reddish), 0);
    // The ally's ring still says where it is; its hull is a ghost, so fewer team pixels but some.
    EXPECT_GT(Count(after, ShipAt("ally"), 14, any), 0);
}

}  // namespace
