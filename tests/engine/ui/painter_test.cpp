#include "engine/ui/painter.h"

#include "engine/render/render_device.h"

#include <gtest/gtest.h>

namespace {

using engine::Canvas;
using engine::ui::Rect;

bool Covers(const Canvas& canvas, glm::vec2 p) {
    for (const auto& q : canvas.quads())
        if (p.x >= q.min.x && p.y >= q.min.y && p.x < q.max.x && p.y < q.max.y) return true;
    return false;
}

// A panel's border and a halo are clear in their middle: blending that middle would cost a
// panel's area of fragments and change nothing, so only their edges are drawn.
TEST(Painter, BordersAndHalosLeaveThePanelsMiddleUndrawnAndFillsDoNot) {
    engine::NullRenderDevice device;
    engine::ui::ShapeAtlas shapes(device);
    engine::ui::UiFonts fonts(device);
    Canvas canvas;
    engine::ui::Painter painter(canvas, shapes, fonts);
    const Rect panel{{100, 100}, {740, 520}};
    const glm::vec2 middle = panel.center(), nearBorder{101, 300};

    painter.RoundedRect(panel, 16, 2, glm::vec4(0), {1, 1, 1, 1});  // the border alone
    EXPECT_FALSE(Covers(canvas, middle));
    EXPECT_TRUE(Covers(canvas, nearBorder));
    canvas.Clear();
    painter.Glow(panel, 16, 12, {1, 1, 1, 1});
    EXPECT_FALSE(Covers(canvas, middle));
    EXPECT_TRUE(Covers(canvas, {panel.min.x - 6, 300}));
    canvas.Clear();
    painter.RoundedRect(panel, 16, 2, {0, 0, 0, 0.9f}, {1, 1, 1, 1});
    EXPECT_TRUE(Covers(canvas, middle)) << "the fill still covers it";
}

}  // namespace
