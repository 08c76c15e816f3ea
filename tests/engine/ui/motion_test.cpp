// Interface motion: punches and fades run on the interface's own tweens and stop with the widget.
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"

#include <gtest/gtest.h>

namespace {

class UiMotion : public ::testing::Test {
protected:
    UiMotion() { ui.SetScreen({1280, 720}); }
    engine::NullRenderDevice device;
    engine::ui::UiRoot ui{device};
};

TEST_F(UiMotion, APunchKicksTheScaleAndEndsOnOne) {
    auto& counter = ui.root().Add<engine::ui::Widget>("counter");
    counter.Punch();
    ui.Update(0.05f);
    EXPECT_GT(counter.localScale.x, 1.01f);
    for (int i = 0; i < 20; ++i) ui.Update(0.05f);
    EXPECT_EQ(counter.localScale, glm::vec2(1.0f));
    EXPECT_EQ(ui.tweens().Count(), 0u);
}

TEST_F(UiMotion, AFadeReachesItsAlphaAndCallsBackOnlyWhenItGetsThere) {
    auto& cover = ui.root().Add<engine::ui::Widget>("cover");
    cover.alpha = 0.0f;
    int done = 0;
    cover.Fade(1.0f, 0.25f, [&] { ++done; });
    ui.Update(0.1f);
    EXPECT_GT(cover.alpha, 0.0f);
    EXPECT_LT(cover.alpha, 1.0f);
    ui.Update(0.2f);
    EXPECT_EQ(cover.alpha, 1.0f);
    EXPECT_EQ(done, 1);
    // A new fade stops the old one: only the last one calls back.
    cover.Fade(0.0f, 0.25f, [&] { done += 10; });
    ui.Update(0.1f);
    cover.Fade(0.5f, 0.25f, [&] { done += 100; });
    ui.Update(0.5f);
    EXPECT_EQ(cover.alpha, 0.5f);
    EXPECT_EQ(done, 101);
}

// A widget that goes away mid-animation takes its tweens with it: nothing writes into it after.
TEST_F(UiMotion, AWidgetDestroyedWhileAnimatingLeavesNoTweenBehind) {
    auto& button = ui.root().Add<engine::ui::Button>("doomed", "x");
    button.Punch();
    button.Fade(0.0f, 1.0f, [] { FAIL() << "a fade of a destroyed widget finished"; });
    button.OnSubmit();
    EXPECT_GT(ui.tweens().Count(), 0u);
    button.Detach();
    EXPECT_EQ(ui.tweens().Count(), 0u);
    ui.Update(2.0f);
}

}  // namespace
