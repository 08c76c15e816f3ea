// The device kit on a desktop: controller rumble, the store page through the URL handler, screen fit.
#include "services/device/review.h"
#include "services/device/screen_fit.h"
#include "services/device/vibrator.h"

#include <gtest/gtest.h>

namespace {

using Velkor::Zorv::Review;
using Velkor::Zorv::Vibrator;

// The vibrator is one shared instance, so what a test sets on it would reach the next one. SetUp
// installs a device that records pulses, and TearDown removes it because its lambda holds a
// pointer to this fixture.
class VibratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        vibrator.enable = true;
        vibrator.SetDevice([this](const Vibrator::Pulse& p) {
            pulses.push_back(p);
            return true;
        });
    }
    void TearDown() override {
        vibrator.SetDevice(nullptr);
        vibrator.enable = true;
    }
    Vibrator& vibrator = Vibrator::Instance();
    std::vector<Vibrator::Pulse> pulses;
};

TEST_F(VibratorTest, APulseIsTheLengthInMillisecondsAndTheStrengthOutOf255) {
    vibrator.VibrateSeconds(0.25f, 0.5f);
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0].milliseconds, 250);
    // Half of 255 is 127.5, and the fraction is dropped rather than rounded up to 128.
    EXPECT_EQ(pulses[0].amplitude, 127);
}

TEST_F(VibratorTest, NothingRumblesWhileSwitchedOffOrWithNoDevice) {
    vibrator.enable = false;
    vibrator.VibrateSeconds(0.3f, 0.3f);
    EXPECT_TRUE(pulses.empty());
    // Having a vibrator depends on the device alone; the switch mutes it without hiding it.
    EXPECT_TRUE(vibrator.HasVibrator());
    vibrator.enable = true;
    vibrator.SetDevice(nullptr);
    EXPECT_FALSE(vibrator.HasVibrator());
    vibrator.VibrateSeconds(0.3f, 0.3f);  // must not crash
    EXPECT_TRUE(pulses.empty());
}

TEST(ReviewTest, OnlyPlainHttpsAddressesReachTheHandlerAsOneArgument) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"https://velkor.game/store/game.velkor.arena", true},
        {"http://velkor.game/", false},
        {"file:///etc/passwd", false},
        {"https://velkor.game/a b", false},
        {"https://velkor.game/$(reboot)", false},
        {"https://velkor.game/`id`", false},
        {"https://velkor.game/\"x", false},
        {"https://", false},
        {"https://--help", false},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> launched;
        const bool opened = Review::OpenUrl(c.url, [&](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return 0;
        });
        EXPECT_EQ(opened, c.opened) << c.url;
        if (c.opened) {
            ASSERT_EQ(launched.size(), 1u);
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
        }
    }
}

TEST(ReviewTest, AHandlerThatFailsOrIsMissingIsAFailure) {
    // The launcher's result counts as an exit status: 0 is success, while both a positive code and
    // -1 make the request fail.
    EXPECT_FALSE(Review::Request([](const std::vector<std::string>&) { return 3; }));
    EXPECT_FALSE(Review::Request([](const std::vector<std::string>&) { return -1; }));
    // A program that cannot be started gives -1 rather than an exception.
    EXPECT_EQ(Review::SpawnAndWait({"/nonexistent/xdg-open-nowhere"}), -1);
}

TEST(ScreenFitTest, TheSafeAreaBecomesAnchorsAndIsOnlyRecomputedOnChange) {
    using namespace Velkor::Vroz;
    UISafeArea area;
    auto whole = area.Refresh({0, 0, 1280, 720}, {1280, 720});
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->min, glm::vec2(0.0f));
    EXPECT_EQ(whole->max, glm::vec2(1.0f));
    // The same rectangle and screen again give an empty result, which tells the caller that the
    // anchors need no update.
    EXPECT_FALSE(area.Refresh({0, 0, 1280, 720}, {1280, 720}));
    auto notch = area.Refresh({64, 0, 1152, 720}, {1280, 720});
    ASSERT_TRUE(notch);
    // The anchors are fractions of the screen: the left edge is 64 / 1280 = 0.05 and the right
    // edge is (64 + 1152) / 1280 = 0.95.
    EXPECT_FLOAT_EQ(notch->min.x, 0.05f);
    EXPECT_FLOAT_EQ(notch->max.x, 0.95f);
    area.conformX = false;
    // With x not conforming, the 64 pixel inset is ignored and the left anchor stays at the screen
    // edge.
    EXPECT_FLOAT_EQ(UISafeArea::AnchorsFor({64, 0, 1152, 720}, {1280, 720}, false, true).min.x, 0.0f);
}

TEST(ScreenFitTest, TurningToLandscapeSwapsTheReferenceAndTellsOnce) {
    using namespace Velkor::Vroz;
    UIOrientation o;
    o.useOrientation = true;
    o.useFixedFov = true;
    o.Init(60.0f, {720, 1280});
    std::vector<Orientation> told;
    o.OnOrientationChanged.Subscribe([&](Orientation x) { told.push_back(x); });
    EXPECT_FLOAT_EQ(o.Apply({720, 1280}), 60.0f);
    EXPECT_EQ(o.referenceResolution, glm::vec2(720, 1280));
    const float landscapeFov = o.Apply({1280, 720});
    // A repeat at the same size must not tell the subscriber again.
    o.Apply({1280, 720});
    EXPECT_EQ(o.referenceResolution, glm::vec2(1280, 720));
    EXPECT_LT(landscapeFov, 60.0f);  // the same visible width on the wider screen
    // Portrait is in the list because the first Apply also tells, even though its size equals the
    // one given to Init.
    EXPECT_EQ(told, (std::vector<Orientation>{Orientation::Portrait, Orientation::Landscape}));
}

}  // namespace
