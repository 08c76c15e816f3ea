// The colours that carry meaning stay apart, so none is taken for another at a glance, with the
// colour-blind aid and without.
#include "view/look/palette.h"

#include "core/startup/device_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Velkor;

float Distance(glm::vec4 a, glm::vec4 b) { return glm::length(glm::vec3(a) - glm::vec3(b)) * 255.0f; }

class ColourBlindAid : public ::testing::Test {
protected:
    ~ColourBlindAid() override { DeviceSettings::Current().colorBlindAid = false; }
};

// A seat's colour is never near a ball state's (free white, shot amber), nor near another seat's.
TEST_F(ColourBlindAid, NoSeatColourIsNearABallStateOrAnotherSeat) {
    constexpr float kApart = 90.0f;  // in 0-255 RGB steps
    const glm::vec4 ballStates[] = {Palette::BallFree, Palette::BallShot};
    for (const bool aid : {false, true}) {
        SCOPED_TRACE(aid ? "with the aid" : "without the aid");
        DeviceSettings::Current().colorBlindAid = aid;
        for (int seat = 0; seat < 4; ++seat) {
            const glm::vec4 c = Palette::TeamColor(Team::None, seat);
            for (const glm::vec4 ball : ballStates) EXPECT_GT(Distance(c, ball), kApart) << "seat " << seat;
            for (int other = 0; other < seat; ++other)
                EXPECT_GT(Distance(c, Palette::TeamColor(Team::None, other)), kApart) << "seats " << other << " and " << seat;
        }
        for (const Team team : {Team::Blue, Team::Red})
            for (const glm::vec4 ball : ballStates) EXPECT_GT(Distance(Palette::TeamColor(team), ball), kApart);
    }
}

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// What a person with no working long (protan) or middle (deutan) cones sees, by Machado, Oliveira
// and Fernandes (2009) at full severity, in linear RGB.
using Matrix = float[3][3];
constexpr Matrix kProtan = {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}};
constexpr Matrix kDeutan = {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}};

glm::vec3 Seen(const Matrix& m, glm::vec4 srgb) {
    const glm::vec3 l(Linear(srgb.r), Linear(srgb.g), Linear(srgb.b));
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * l.r + m[i][1] * l.g + m[i][2] * l.b, 0.0f, 1.0f);
    return out;
}

// CIELAB (D65) of a linear RGB colour.
glm::vec3 Lab(glm::vec3 c) {
    const float x = (0.4124f * c.r + 0.3576f * c.g + 0.1805f * c.b) / 0.95047f;
    const float y = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    const float z = (0.0193f * c.r + 0.1192f * c.g + 0.9505f * c.b) / 1.08883f;
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

// The smallest difference (CIELAB ΔE) between any two of `colours` for either kind of red-green blindness.
float WorstDifference(const std::vector<glm::vec4>& colours) {
    float worst = 1e9f;
    for (std::size_t i = 0; i < colours.size(); ++i)
        for (std::size_t k = i + 1; k < colours.size(); ++k)
            for (const Matrix* m : {&kProtan, &kDeutan}) worst = std::min(worst, glm::length(Lab(Seen(*m, colours[i])) - Lab(Seen(*m, colours[k]))));
    return worst;
}

TEST_F(ColourBlindAid, TeamsAndRivalsStayApartForProtanopesAndDeuteranopesAndCarryShapes) {
    // Clearly different at a glance: about 20 ΔE and up.
    constexpr float kApart = 20.0f;
    const auto rivals = [] {
        std::vector<glm::vec4> v;
        for (int seat = 0; seat < 4; ++seat) v.push_back(Palette::TeamColor(Team::None, seat));
        return v;
    };
    DeviceSettings::Current().colorBlindAid = false;
    EXPECT_STREQ(Palette::TeamMark(Team::Blue), "");

    DeviceSettings::Current().colorBlindAid = true;
    EXPECT_GE(WorstDifference({Palette::TeamColor(Team::Blue), Palette::TeamColor(Team::Red)}), kApart);
    EXPECT_GE(WorstDifference(rivals()), kApart);
    EXPECT_STRNE(Palette::TeamMark(Team::Blue), Palette::TeamMark(Team::Red));
    std::set<std::string> shapes;
    for (int seat = 0; seat < 4; ++seat) shapes.insert(Palette::TeamMark(Team::None, seat));
    EXPECT_EQ(shapes.size(), 4u) << "every rival its own shape";
    EXPECT_EQ(shapes.count(""), 0u);
}

}  // namespace
