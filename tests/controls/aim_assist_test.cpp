// Aim assist: eight key headings still reach any point near one of them.
#include "controls/aim_assist.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Velkor::AssistedAim;

glm::vec2 Heading(float degrees) { return {std::sin(glm::radians(degrees)), std::cos(glm::radians(degrees))}; }

float AngleOf(glm::vec2 v) { return glm::degrees(std::atan2(v.x, v.y)); }

TEST(AimAssist, TheShotTurnsToThePointNearestTheHeadingWithinTheCone) {
    const glm::vec3 from(2.0f, 0.0f, 3.0f);
    const auto at = [&](float degrees, float distance) {
        const glm::vec2 d = Heading(degrees) * distance;
        return glm::vec3(from.x + d.x, 0.0f, from.z + d.y);
    };
    struct Case {
        float heading;              // degrees, a key direction
        std::vector<float> points;  // bearings of the points, degrees
        float expected;             // bearing of the shot
    };
    const Case cases[] = {
        {0.0f, {25.0f}, 25.0f},           // the tutorial's target between two key headings
        {45.0f, {25.0f}, 25.0f},          // and from the other side
        {0.0f, {40.0f, -10.0f}, -10.0f},  // the nearer by angle, not the first
        {0.0f, {31.0f}, 0.0f},            // outside the cone: where the keys say
        {90.0f, {-90.0f}, 90.0f},         // behind: never
        {0.0f, {}, 0.0f},
    };
    for (const Case& c : cases) {
        std::vector<glm::vec3> points;
        for (float b : c.points) points.push_back(at(b, 10.0f));
        const glm::vec2 aim = AssistedAim(Heading(c.heading), from, points);
        EXPECT_NEAR(AngleOf(aim), c.expected, 0.01f) << "heading " << c.heading;
        EXPECT_NEAR(glm::length(aim), 1.0f, 1e-4f) << "the aim keeps the keys' length";
    }
}

TEST(AimAssist, EveryBearingIsReachedFromTheNearestOfTheEightHeadings) {
    for (float bearing = -180.0f; bearing < 180.0f; bearing += 7.0f) {
        const float nearest = std::round(bearing / 45.0f) * 45.0f;
        const glm::vec2 b = Heading(bearing) * 12.0f;
        const glm::vec2 aim = AssistedAim(Heading(nearest), {0, 0, 0}, {glm::vec3(b.x, 0.0f, b.y)});
        EXPECT_NEAR(glm::dot(glm::normalize(aim), Heading(bearing)), 1.0f, 1e-4f) << bearing;
    }
}

}  // namespace
