// The colours that carry meaning stay apart, so none is taken for another at a glance.
#include "view/look/palette.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Velkor;

float Distance(glm::vec4 a, glm::vec4 b) { return glm::length(glm::vec3(a) - glm::vec3(b)) * 255.0f; }

// A rival's seat colour is never near a ball state's (free white, shot amber), nor near another seat's.
TEST(PaletteTest, NoSeatColourIsNearABallStateOrAnotherSeat) {
    constexpr float kApart = 90.0f;  // in 0-255 RGB steps
    const glm::vec4 ballStates[] = {Palette::BallFree, Palette::BallShot};
    for (int seat = 0; seat < 4; ++seat) {
        const glm::vec4 c = Palette::TeamColor(Team::None, seat);
        for (const glm::vec4 ball : ballStates) EXPECT_GT(Distance(c, ball), kApart) << "seat " << seat;
        for (int other = 0; other < seat; ++other)
            EXPECT_GT(Distance(c, Palette::TeamColor(Team::None, other)), kApart) << "seats " << other << " and " << seat;
    }
}

}  // namespace
