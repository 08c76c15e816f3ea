// The tutorial's small rules: the aim test, the quality level from the frame rate, the guide line's
// points and the funnel names.
#include "tutorial/tutorial_rules.h"

#include "tutorial/tutorial_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace Velkor;

// Unit direction on the ground plane: 0 degrees is +x, and the second component stands for z.
glm::vec2 Heading(float degrees) { return {std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees))}; }

// The limit is pinched from both sides, 9.9 and 10.1 degrees, so no case depends on rounding at
// exactly ten.
TEST(TutorialRules, AShotCountsAsAimedOnlyBelowTenDegrees) {
    struct Case {
        const char* name;
        glm::vec3 from, to;
        glm::vec2 direction;
        bool aimed;
    };
    // The target lies along +x, so the angle given to Heading is the aiming error itself.
    const glm::vec3 o(0.0f), east(20.0f, 0.0f, 0.0f);
    // A zero direction or a zero distance has no angle and must count as not aimed. In the height
    // case the flat offset (20, 20) matches (1, 1) exactly, while the drop of 8 would put it about
    // 16 degrees off if height counted.
    const std::vector<Case> cases = {
        {"straight at it", o, east, {1, 0}, true},
        {"9.9 degrees off", o, east, Heading(9.9f), true},
        {"9.9 degrees off the other way", o, east, Heading(-9.9f), true},
        {"10.1 degrees off", o, east, Heading(10.1f), false},
        {"45 degrees off", o, east, Heading(45.0f), false},
        {"away from it", o, east, {-1, 0}, false},
        {"no direction yet", o, east, {0, 0}, false},
        {"on the target already", east, east, {1, 0}, false},
        {"height does not count", {0, 5, 0}, {20, -3, 20}, {1, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AimedAt(c.from, c.to, c.direction), c.aimed);
    }
}

TEST(TutorialRules, QualityLevelFromTheAverageFrameRate) {
    const std::vector<std::pair<double, int>> cases = {{0.0, 0}, {19.99, 0}, {20.0, 1}, {37.0, 1}, {55.0, 1}, {55.01, 2}, {144.0, 2}};
    for (auto [fps, level] : cases) EXPECT_EQ(GraphicLevelForFrameRate(fps), level) << fps << " frames a second";
}

// The counts fit one point per full five units plus the start, with at least two: 12 gives 2 + 1 =
// 3, spaced 6 apart, and 25 gives 5 + 1 = 6.
TEST(TutorialRules, GuideLinePointsEveryFiveUnitsOrSo) {
    struct Case {
        float length;
        std::size_t points;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 2}, {4.9f, 2}, {5.0f, 2}, {12.0f, 3}, {25.0f, 6}}) {
        SCOPED_TRACE(c.length);
        // (0.6, 0, 0.8) has length 1, so the end is c.length away. Starting off the origin catches
        // points that leave out the start position.
        const glm::vec3 from(1, 0, 2), to = from + glm::vec3(0.6f, 0.0f, 0.8f) * c.length;
        const auto points = GuideLinePoints(from, to);
        // Stops the test on a wrong count, before front and back are read from a list that might
        // be empty.
        ASSERT_EQ(points.size(), c.points);
        EXPECT_EQ(points.front(), from);
        EXPECT_NEAR(glm::distance(points.back(), to), 0.0f, 1e-4f);
        // Evenly spread, so the dashes stay the same size all along.
        for (std::size_t i = 1; i + 1 < points.size(); ++i)
            EXPECT_NEAR(glm::distance(points[i], points[i - 1]), glm::distance(points[i + 1], points[i]), 1e-4f);
    }
}

TEST(TutorialRules, FunnelNamesAndTheSkipList) {
    EXPECT_EQ(TutorialFunnelEvent(TutorialStep::ShootMove), "funnel_tutorial_shootmove");
    EXPECT_EQ(TutorialFunnelEvent(TutorialStep::ShootReleaseTryAgain), "funnel_tutorial_shootreleasetryagain");
    const auto& skipped = SkippedFunnelSteps();
    ASSERT_EQ(skipped.size(), 16u);
    EXPECT_EQ(skipped.front(), TutorialStep::Welcome);
    EXPECT_EQ(skipped.back(), TutorialStep::Completed);
    // A set drops duplicates, so 16 here means no step is listed twice.
    EXPECT_EQ(std::set<TutorialStep>(skipped.begin(), skipped.end()).size(), 16u);
    // Every funnel name fits the analytics service's 40 characters.
    for (int v = 0; v <= static_cast<int>(TutorialStep::PlayShoot); ++v)
        EXPECT_LE(TutorialFunnelEvent(static_cast<TutorialStep>(v)).size(), 40u);
}

}  // namespace
