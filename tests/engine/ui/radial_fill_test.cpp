// The radial fill's wedges: they cover the swept share of the rectangle, from straight up,
// turning the asked way, and map the texture as the whole rectangle does.
#include "engine/ui/radial_fill.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Canvas;
using engine::ui::RadialFill;
using engine::ui::Rect;

float TriangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)); }

float Area(const std::vector<Canvas::Shape>& shapes) {
    float area = 0.0f;
    for (const auto& s : shapes) area += TriangleArea(s.corners[0], s.corners[1], s.corners[2]) + TriangleArea(s.corners[0], s.corners[2], s.corners[3]);
    return area;
}

bool Covers(const std::vector<Canvas::Shape>& shapes, glm::vec2 p) {
    for (const auto& s : shapes) {
        const float d1 = TriangleArea(s.corners[0], s.corners[1], p), d2 = TriangleArea(s.corners[1], s.corners[2], p),
                    d3 = TriangleArea(s.corners[2], s.corners[0], p);
        if (d1 >= 0 && d2 >= 0 && d3 >= 0) return true;
    }
    return false;
}

// A point at `degrees` clockwise from straight up, well inside a 100-px square centred at 50,50.
glm::vec2 Clock(float degrees) {
    const float a = glm::radians(degrees);
    return {50.0f + 35.0f * std::sin(a), 50.0f - 35.0f * std::cos(a)};
}

TEST(RadialFill, CoversTheSweptShareClockwiseFromTheTop) {
    const Rect square{{0, 0}, {100, 100}};
    struct Case {
        float amount;
        bool clockwise;
        float area;                          // share of the square, exact at eighths
        std::vector<float> inside, outside;  // clock angles
    } cases[] = {
        {0.0f, true, 0.0f, {}, {10, 90, 350}},
        {0.125f, true, 0.125f, {10, 40}, {50, 350, 180}},
        {0.25f, true, 0.25f, {10, 80}, {100, 270, 350}},
        {0.5f, true, 0.5f, {10, 90, 170}, {190, 270, 350}},
        {0.75f, true, 0.75f, {10, 180, 260}, {280, 350}},
        {1.0f, true, 1.0f, {10, 90, 180, 270, 350}, {}},
        {1.5f, true, 1.0f, {350}, {}},  // held to a full turn
        {0.25f, false, 0.25f, {350, 280}, {10, 90, 260}},
    };
    for (const auto& c : cases) {
        const auto shapes = RadialFill(square, {0, 0}, {1, 1}, c.amount, c.clockwise);
        EXPECT_NEAR(Area(shapes) / 10000.0f, c.area, 1e-4f) << c.amount;
        for (float a : c.inside) EXPECT_TRUE(Covers(shapes, Clock(a))) << c.amount << " should cover " << a;
        for (float a : c.outside) EXPECT_FALSE(Covers(shapes, Clock(a))) << c.amount << " should not cover " << a;
        for (const auto& s : shapes)  // drawn clockwise on screen either way: nothing is culled
            EXPECT_GE(TriangleArea(s.corners[0], s.corners[1], s.corners[2]), 0.0f);
    }
}

TEST(RadialFill, StaysInsideAWideRectangleAndMapsItsTextureLinearly) {
    const Rect wide{{10, 20}, {210, 70}};  // 200 x 50: the corners are far from 45 degrees
    const auto shapes = RadialFill(wide, {0.5f, 0.25f}, {1.0f, 0.75f}, 0.3f);
    ASSERT_FALSE(shapes.empty());
    for (const auto& s : shapes)
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 p = s.corners[k];
            EXPECT_GE(p.x, 10.0f - 1e-3f);
            EXPECT_LE(p.x, 210.0f + 1e-3f);
            EXPECT_GE(p.y, 20.0f - 1e-3f);
            EXPECT_LE(p.y, 70.0f + 1e-3f);
            const glm::vec2 uv = glm::vec2(0.5f, 0.25f) + (p - wide.min) / wide.size() * 0.5f;
            EXPECT_NEAR(s.uv[k].x, uv.x, 1e-5f);
            EXPECT_NEAR(s.uv[k].y, uv.y, 1e-5f);
        }
    // The first wedge starts at the top edge's middle. 0.3 of a turn is 108 degrees: on so wide a
    // rectangle that is past both right-hand corners (at 76 and 104 degrees), on the bottom edge.
    EXPECT_NEAR(shapes.front().corners[1].x, 110.0f, 1e-3f);
    EXPECT_NEAR(shapes.front().corners[1].y, 20.0f, 1e-3f);
    EXPECT_EQ(shapes.size(), 3u);
    const glm::vec2 end = shapes.back().corners[2];
    EXPECT_NEAR(end.y, 70.0f, 1e-3f);
    EXPECT_NEAR(end.x, 110.0f + 25.0f * std::tan(glm::radians(72.0f)), 1e-2f);
}

}  // namespace
