// The on-screen sticks drawn on an offscreen OpenGL context, landscape and portrait; the pictures
// go where VELKOR_UI_SHOTS points (else a temporary folder) for a person to look at.
#include "controls/joystick.h"
#include "controls/match_controls.h"
#include "controls/touch_inputs.h"
#include "engine/render/gl_render_device.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "tests/controls/controls_fixture.h"
#include "tests/support/offscreen_window.h"
#include "tests/support/ui_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace velkor::testing {
namespace {

TEST_F(ControlsTest, TheSticksDrawInTheirCornersOnAnyScreen) {
    const char* dir = std::getenv("VELKOR_UI_SHOTS");
    const std::filesystem::path out = dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    GiveSkill(Area(true));
    me->dynamic->skillGauge = 100.0f;  // ready: the gauge's text at its larger size
    const glm::vec4 floor{0.118f, 0.165f, 0.227f, 1};
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        std::string error;
        auto window = OpenOffscreenWindow(size.x, size.y, error);
        ASSERT_NE(window, nullptr) << error;
        auto device = engine::GlRenderDevice::Create(error);
        ASSERT_NE(device, nullptr) << error;
        engine::ui::UiRoot ui(*device);
        ui.SetScreen(glm::vec2(size));
        engine::ui::SetCurrentUi(&ui);
        auto controls = Velkor::MakeMatchControls(*host, Velkor::InputType::VirtualJoystick, &ui.safeArea());
        Frames(2);
        // A finger on the move stick, pushed up and right.
        ui.Layout();
        const glm::vec2 at = controls.inputManager->moveJoystickUI->computedRect().center();
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::TouchDown;
        e.position = at;
        ui.HandleEvent(e);
        e.type = engine::InputEvent::Type::TouchMove;
        e.position = at + glm::vec2(60, -60) * ui.scale();
        ui.HandleEvent(e);
        Frames(1);

        engine::Image image;
        ASSERT_TRUE(DrawUiFrame(*device, ui, size, floor, image));
        const auto path = out / ("controls_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
        ASSERT_TRUE(engine::WritePng(path.string(), image));
        // The knob of the held stick is drawn bright where the finger pushed it.
        const glm::vec2 knob = controls.inputManager->moveJoystickUI->handle->computedRect().center();
        const auto lit = image.At(int(knob.x), int(knob.y));
        EXPECT_GT(int(lit.r), 200);
        // Every stick lies inside the screen.
        for (Velkor::Joystick* j : {static_cast<Velkor::Joystick*>(controls.inputManager->moveJoystickUI),
                                    static_cast<Velkor::Joystick*>(controls.inputManager->shootJoystickUI),
                                    static_cast<Velkor::Joystick*>(controls.inputManager->skillJoystickUI)}) {
            const auto r = j->background->computedRect();
            EXPECT_GE(r.min.x, 0.0f);
            EXPECT_GE(r.min.y, 0.0f);
            EXPECT_LE(r.max.x, float(size.x));
            EXPECT_LE(r.max.y, float(size.y));
        }
        // "100%" at the ready size fits inside the skill stick's disc.
        auto* skill = controls.inputManager->gameObject().GetComponent<Velkor::TouchInputSkill>();
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->gaugeRatioText->text(), "100%");
        EXPECT_FLOAT_EQ(skill->gaugeRatioText->fontSize, skill->readyTextSize);
        const auto& block = skill->gaugeRatioText->block();
        const auto disc = controls.inputManager->skillJoystickUI->background->computedRect();
        EXPECT_FALSE(block.truncated);
        EXPECT_GT(block.glyphs.size(), 3u);
        for (const auto& g : block.glyphs) {
            EXPECT_TRUE(disc.Contains(g.min) && disc.Contains(g.max)) << "a glyph at (" << g.min.x << ", " << g.min.y << ") outside the disc";
        }
        engine::Destroy(&controls.inputManager->gameObject());
        Frames(1);
        engine::ui::SetCurrentUi(nullptr);
    }
}

}  // namespace
}  // namespace velkor::testing
