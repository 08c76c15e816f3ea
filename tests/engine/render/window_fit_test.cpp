#include "engine/platform/window.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFit, TheWindowTurnsToTheScreensOrientationAndStaysInsideIt) {
    struct Case {
        int width, height, displayWidth, displayHeight;
        int wantWidth, wantHeight;
    };
    const Case cases[] = {
        {1280, 720, 1920, 1080, 1280, 720},  // fits as it is
        {1280, 720, 1080, 1920, 720, 1280},  // an upright screen: an upright window
        {1280, 720, 1280, 720, 1152, 648},   // no bigger than nine tenths of the screen
        {1280, 720, 800, 600, 720, 405},     // a small screen: scaled, its shape kept
        {720, 1280, 2560, 1440, 1280, 720},  // asked upright on a lying screen: turned
        {800, 800, 1080, 1920, 800, 800},    // square stays square
        {1280, 720, 0, 0, 1280, 720},        // no display known: as asked
    };
    for (const Case& c : cases) {
        int w = c.width, h = c.height;
        engine::FitToDisplay(w, h, c.displayWidth, c.displayHeight);
        EXPECT_EQ(w, c.wantWidth) << c.width << "x" << c.height << " on " << c.displayWidth << "x" << c.displayHeight;
        EXPECT_EQ(h, c.wantHeight) << c.width << "x" << c.height << " on " << c.displayWidth << "x" << c.displayHeight;
    }
}

}  // namespace
