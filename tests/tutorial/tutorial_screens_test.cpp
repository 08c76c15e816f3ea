// Each step's panel over the drawn tutorial match, on an offscreen GL context, in landscape and
// portrait. Written as pictures where VELKOR_UI_SHOTS points (under screens/), for a person to look
// at; else to a temporary folder, and still checked to show each panel where it is laid out.
#include "core/util/string_extensions.h"
#include "engine/render/gl_render_device.h"
#include "engine/ui/style.h"
#include "tests/support/offscreen_window.h"
#include "tests/support/play_fixture.h"
#include "tests/support/test_app.h"
#include "tests/tutorial/tutorial_person.h"
#include "tutorial/tutorial_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>

namespace {

using namespace Velkor;
using S = TutorialStep;

struct Orientation {
    glm::ivec2 size;
    const char* name;
    friend void PrintTo(const Orientation& o, std::ostream* out) { *out << o.name; }
};

bool Near(glm::u8vec4 a, glm::vec4 b, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(std::lround(b[i] * 255.0f))) > tolerance) return false;
    return true;
}

class TutorialScreens : public ::testing::TestWithParam<Orientation> {
protected:
    velkor::testing::TempDir dir;
};

TEST_P(TutorialScreens, EveryStepsPanelOverTheMatch) {
    const glm::ivec2 size = GetParam().size;
    std::string error;
    auto window = velkor::testing::OpenOffscreenWindow(size.x, size.y, error);
    ASSERT_NE(window, nullptr) << error;
    auto device = engine::GlRenderDevice::Create(error);
    ASSERT_NE(device, nullptr) << error;
    {
        velkor::testing::PlayFixture play(GameMode::Tutorial, 7, false, dir.path(), InputType::Mouse, device.get(), size);
        ASSERT_TRUE(play.started());
        velkor::testing::TutorialPerson person(play, velkor::testing::TutorialPerson::Hands::Mouse);
        person.screen = glm::vec2(size);
        person.misses = 1;
        // Only the pictures are looked at: the frames between them need not be drawn.
        play.session().screen().renderer().drawsEveryFrame = false;
        const char* shots = std::getenv("VELKOR_UI_SHOTS");
        const std::filesystem::path out = shots ? std::filesystem::path(shots) / "screens" : dir.path() / "screens";
        std::filesystem::create_directories(out);
        std::set<S> shot;
        int upFor = 0;  // frames the current panel has been up: its guides and buttons settle first
        S last = S::Intro;
        for (int frame = 0; frame < 50 * 600; ++frame) {
            play.Frame(person.Next());
            auto scope = play.Scope();
            auto* t = TutorialManager::Instance();
            if (!t) continue;
            const S step = t->currentStep();
            if (!t->stepMap.count(step)) continue;  // before the first panel
            const StepPanel& panel = t->stepMap.at(step);
            upFor = step == last && panel.interactable ? upFor + 1 : 0;
            last = step;
            if (upFor < 8 || shot.count(step) || !panel.widget) continue;
            shot.insert(step);
            play.session().screen().renderer().Render();
            engine::Image image;
            ASSERT_TRUE(device->ReadPixels(image));
            const auto name = "tutorial_" + ToLowerAscii(engine::EnumToString(step)) + "_" + GetParam().name + ".png";
            EXPECT_TRUE(engine::WritePng((out / name).string(), image));
            // The panel is drawn where it is laid out: its colour just inside its top-left corner.
            const auto r = panel.widget->computedRect();
            EXPECT_TRUE(Near(image.At(int(r.min.x + 24), int(r.min.y + 12)), engine::ui::style::kPanel, 24)) << name;
            if (step == S::End) break;
        }
        for (S step : {S::Welcome, S::Welcome2, S::ShootMove, S::ShootCapture2, S::ShootRelease, S::ShootReleaseTryAgain, S::Ready,
                       S::CountDown, S::Completed, S::End})
            EXPECT_TRUE(shot.count(step)) << engine::EnumToString(step);
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, TutorialScreens,
                         ::testing::Values(Orientation{{1280, 720}, "landscape"}, Orientation{{720, 1280}, "portrait"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
