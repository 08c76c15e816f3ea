// Layout: rectangles placed by anchors, pivots and the screen's scale, for any window shape.
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_root.h"
#include "tests/engine/ui/sample_screen.h"

#include <gtest/gtest.h>

namespace {

using engine::ui::ComputeRect;
using engine::ui::Rect;
using engine::ui::RectTransform;

// Rectangles come out of float arithmetic, so each edge may be off by 0.01. `what` is printed on
// failure, which tells the rows of a table-driven test apart.
void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, min.y, 0.01f) << what;
    EXPECT_NEAR(r.max.x, max.x, 0.01f) << what;
    EXPECT_NEAR(r.max.y, max.y, 0.01f) << what;
}

// The anchor point is a share of the parent and ignores the scale; offset and size are multiplied
// by it. For "bottom-right, scaled inset" the anchor is (500, 250), the doubled offset puts the
// far corner at (480, 210), and the doubled size of 100 x 60 puts the near one at (380, 150).
// Where the two anchors differ, the size is added to the span between them: the band across the
// top is 400 - 20 = 380 wide. Insets of 300 from both sides of a width of 400 would give -200, so
// the width becomes zero at the middle, x = 300.
TEST(UiLayout, AnchorsPivotsAndScalePlaceTheRectangle) {
    const Rect parent{{100, 50}, {500, 250}};  // 400 x 200
    struct Case {
        const char* what;
        RectTransform t;
        float scale;
        glm::vec2 min, max;
    } cases[] = {
        {"centred", RectTransform::At({0.5f, 0.5f}, {0, 0}, {100, 40}), 1, {250, 130}, {350, 170}},
        {"centred, scaled", RectTransform::At({0.5f, 0.5f}, {0, 0}, {100, 40}), 2, {200, 110}, {400, 190}},
        {"top-left corner, inset", RectTransform::At({0, 0}, {10, 20}, {50, 30}), 1, {110, 70}, {160, 100}},
        {"bottom-right corner, inset", RectTransform::At({1, 1}, {-10, -20}, {50, 30}), 1, {440, 200}, {490, 230}},
        {"bottom-right, scaled inset", RectTransform::At({1, 1}, {-10, -20}, {50, 30}), 2, {380, 150}, {480, 210}},
        {"pivot apart from anchor", {{0.5f, 0}, {0.5f, 0}, {0, 0}, {0, 0}, {60, 20}}, 1, {300, 50}, {360, 70}},
        {"stretched", RectTransform::Stretch(), 1, {100, 50}, {500, 250}},
        {"stretched less insets", RectTransform::Stretch({10, 20, 30, 40}), 1, {110, 70}, {470, 210}},
        {"stretched less scaled insets", RectTransform::Stretch({10, 20, 30, 40}), 0.5f, {105, 60}, {485, 230}},
        {"band across the top", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-20, 30}}, 1, {110, 58}, {490, 88}},
        {"half the width", {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, 1, {100, 50}, {300, 250}},
        {"negative size clamps to nothing", RectTransform::Stretch({300, 0, 300, 0}), 1, {300, 50}, {300, 250}},
    };
    for (const auto& c : cases) ExpectRect(ComputeRect(parent, c.t, glm::vec2(c.scale)), c.min, c.max, c.what);
}

// Turning the window does not change the scale, and neither does extra length: 2560 x 720 stays at
// 1 because its height still equals the reference's 720, while 1080 on the shorter side gives 1080
// / 720 = 1.5.
TEST(UiLayout, TheScaleFollowsTheShorterSideOfTheWindow) {
    struct Case {
        glm::vec2 window;
        float scale;
    } cases[] = {
        {{1280, 720}, 1.0f},
        {{720, 1280}, 1.0f},
        {{1920, 1080}, 1.5f},
        {{1080, 1920}, 1.5f},
        {{640, 360}, 0.5f},
        {{2560, 720}, 1.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(engine::ui::ScreenScale(c.window, {1280, 720}), c.scale) << c.window.x << "x" << c.window.y;
}

TEST(UiLayout, APunchScalesTheSubtreeAboutThePivot) {
    engine::NullRenderDevice device;
    engine::ui::UiRoot ui(device);
    ui.SetScreen({1280, 720});
    auto& box = ui.root().Add<engine::ui::Widget>("box");
    box.rect = RectTransform::At({0, 0}, {100, 100}, {200, 100});
    // At() with a corner anchor had put the pivot in that corner too. Moving it to the centre
    // makes (100, 100) the box's middle, so unscaled it spans (0, 50) to (200, 150) and doubling
    // pushes every side outwards.
    box.rect.pivot = {0.5f, 0.5f};  // centre at (100,100)
    auto& child = box.Add<engine::ui::Widget>("child");
    // Pinned to the box's bottom-right corner at (300, 200), its 20 x 10 becomes 40 x 20 by the
    // parent's scale alone, hence a near corner of (260, 180).
    child.rect = RectTransform::At({1, 1}, {0, 0}, {20, 10});
    box.localScale = glm::vec2(2.0f);
    ui.Layout();
    ExpectRect(box.computedRect(), {-100, 0}, {300, 200}, "the box doubled about its centre");
    ExpectRect(child.computedRect(), {260, 180}, {300, 200}, "its child doubled with it");
}

// The sample menu at the shapes a player may have: nothing overlaps and all of it is on screen,
// inside the safe area.
TEST(UiLayout, TheSampleScreenFitsLandscapePortraitAndFullHdWithoutOverlap) {
    struct Case {
        glm::vec2 size;
        engine::ui::Insets safe;
    } cases[] = {
        {{1280, 720}, {}},
        {{720, 1280}, {}},
        {{1920, 1080}, {}},
        {{1080, 1920}, {}},
        {{2340, 1080}, {88, 0, 88, 40}},  // a phone on its side: notch and home bar
        {{1080, 2340}, {0, 90, 0, 60}},
    };
    for (const auto& c : cases) {
        // A fresh device and root for each window, so no layout carries over from the previous
        // case. The device is declared first and therefore outlives the root built on it.
        engine::NullRenderDevice device;
        engine::ui::UiRoot ui(device);
        ui.SetScreen(c.size, c.safe);
        const auto screen = velkor::testing::BuildSampleScreen(ui.safeArea());
        // Added to the root and not to safeArea(), so its stretch reaches the window's edges. It
        // is no part of `blocks`, or the overlap check below would trip on it.
        auto& cover = ui.root().Add<engine::ui::Widget>("cover");  // a fade over everything
        cover.rect = RectTransform::Stretch();
        ui.Layout();
        const Rect safe = ui.safeRect();
        EXPECT_EQ(ui.safeArea().computedRect(), safe);
        EXPECT_EQ(cover.computedRect(), (Rect{{0, 0}, c.size}));  // into the notch and under the home bar
        const std::string at = std::to_string(int(c.size.x)) + "x" + std::to_string(int(c.size.y));
        for (std::size_t i = 0; i < screen.blocks.size(); ++i) {
            const Rect a = screen.blocks[i]->computedRect();
            // Checked first because a block squeezed to nothing could slip through the bounds and
            // overlap checks that follow.
            EXPECT_FALSE(a.Empty()) << at << " " << screen.blocks[i]->name();
            EXPECT_GE(a.min.x, safe.min.x - 0.01f) << at << " " << screen.blocks[i]->name();
            EXPECT_GE(a.min.y, safe.min.y - 0.01f) << at << " " << screen.blocks[i]->name();
            EXPECT_LE(a.max.x, safe.max.x + 0.01f) << at << " " << screen.blocks[i]->name();
            EXPECT_LE(a.max.y, safe.max.y + 0.01f) << at << " " << screen.blocks[i]->name();
            // Starting at i + 1 compares each pair once and never a block with itself.
            for (std::size_t j = i + 1; j < screen.blocks.size(); ++j)
                EXPECT_FALSE(a.Overlaps(screen.blocks[j]->computedRect()))
                    << at << ": " << screen.blocks[i]->name() << " overlaps " << screen.blocks[j]->name();
        }
        // The controls keep their reference proportions: the scale is the only change.
        EXPECT_NEAR(screen.play->computedRect().size().x, 240.0f * ui.scale(), 0.01f) << at;
    }
}

// Along the axis a child keeps its own length; across it, the group stretches it to the padded
// height, 50 - 5 - 5 = 40, whatever its own 30 says. The second child starts at 10 + 100 + 20 =
// 130: the inactive one between them adds neither length nor a second spacing.
TEST(UiLayout, LayoutGroupsRunChildrenAlongTheirAxis) {
    engine::NullRenderDevice device;
    engine::ui::UiRoot ui(device);
    ui.SetScreen({1280, 720});
    auto& row = ui.root().Add<engine::ui::LayoutGroup>("row", engine::ui::LayoutGroup::Axis::Horizontal);
    row.rect = RectTransform::At({0, 0}, {0, 0}, {500, 50});
    row.padding = {10, 5, 10, 5};
    row.spacing = 20;
    auto& a = row.Add<engine::ui::Widget>("a");
    a.rect.sizeDelta = {100, 30};
    auto& hidden = row.Add<engine::ui::Widget>("hidden");
    hidden.active = false;  // takes no place
    auto& b = row.Add<engine::ui::Widget>("b");
    b.rect.sizeDelta = {50, 30};
    ui.Layout();
    ExpectRect(a.computedRect(), {10, 5}, {110, 45}, "first, across the whole height");
    ExpectRect(b.computedRect(), {130, 5}, {180, 45}, "second, after the spacing");
    // The preferred height comes from the children's own 30 plus 10 of padding, not from the row's
    // 50.
    EXPECT_EQ(row.PreferredSize(), glm::vec2(10 + 100 + 20 + 50 + 10, 40));

    // Children now keep their height of 30, centred in the 40 available: 5 + 5 = 10 to 40. The run
    // ends at the right padding, 500 - 10 = 490.
    row.fillAcross = false;
    row.alignment = {1.0f, 0.5f};  // the run at the end, children centred across
    ui.Layout();
    ExpectRect(b.computedRect(), {440, 10}, {490, 40}, "aligned to the end");

    auto& grid = ui.root().Add<engine::ui::GridLayout>("grid");
    grid.rect = RectTransform::At({0, 0}, {0, 100}, {350, 400});
    grid.cellSize = {100, 50};
    grid.spacing = {10, 20};
    // Plain pointers for looking the cells up later; the grid holds the widgets.
    std::vector<engine::ui::Widget*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&grid.Add<engine::ui::Widget>());
    ui.Layout();
    EXPECT_EQ(grid.ColumnCount(), 3);  // 3 x 100 + 2 x 10 fit in 350, 4 do not
    ExpectRect(cells[2]->computedRect(), {220, 100}, {320, 150}, "third cell, end of the first row");
    // Index 4 in three columns is column 1, row 1: x = 100 + 10, y = 100 + 50 + 20, the first 100
    // being the grid's own top.
    ExpectRect(cells[4]->computedRect(), {110, 170}, {210, 220}, "fifth cell, second row");
    // Two rows, the second counted whole though it holds only two cells: 3 x 100 + 2 x 10 by 2 x
    // 50 + 20.
    EXPECT_EQ(grid.PreferredSize(), glm::vec2(320, 120));
}

TEST(UiLayout, AScrollViewsContentTakesItsPreferredLengthAndStaysInRange) {
    engine::NullRenderDevice device;
    engine::ui::UiRoot ui(device);
    ui.SetScreen({1280, 720});
    auto& view = ui.root().Add<engine::ui::ScrollView>("list");
    view.rect = RectTransform::At({0, 0}, {0, 0}, {200, 300});
    auto& column = view.MakeContent<engine::ui::LayoutGroup>("column");
    column.spacing = 0;
    // Ten items of 100 without spacing make a run of 1000; less the view's 300, that leaves 700 to
    // scroll. Their zero width does not matter, as the column stretches them across.
    for (int i = 0; i < 10; ++i) column.Add<engine::ui::Widget>().rect.sizeDelta = {0, 100};
    ui.Layout();
    EXPECT_EQ(view.MaxOffset(), glm::vec2(0, 700));
    view.SetNormalizedPosition({0, 0.5f});
    ui.Layout();
    // Half of 700 is 350, and scrolling down moves the content up by that much.
    ExpectRect(column.computedRect(), {0, -350}, {200, 650}, "half-way down");
    view.SetNormalizedPosition({0, 3});
    EXPECT_EQ(view.offset(), glm::vec2(0, 700));  // never past the end
    ui.SetScreen({2560, 1440});                   // scale 2: the same share of a longer run
    ui.Layout();
    // Both lengths double, 2000 - 600, so the range does too.
    EXPECT_EQ(view.MaxOffset(), glm::vec2(0, 1400));
}

}  // namespace
