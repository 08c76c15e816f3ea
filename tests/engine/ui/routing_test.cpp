// Routing: the pointer goes to the top-most widget under it and stays with what it pressed; the
// focus walks the usable controls; the game hears of every event the interface did not take.
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/state_switch.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_root.h"
#include "tests/engine/ui/ui_events.h"

#include <gtest/gtest.h>

namespace {

using engine::InputEvent;
using engine::Key;
using engine::ui::Button;
using engine::ui::RectTransform;

InputEvent Mouse(InputEvent::Type type, glm::vec2 p) { return velkor::testing::PointerAt(type, p); }
InputEvent Touch(InputEvent::Type type, glm::vec2 p, std::int64_t finger) { return velkor::testing::PointerAt(type, p, finger); }
using velkor::testing::KeyDown;
InputEvent Pad(engine::PadButton b) { return velkor::testing::PadDown(b); }

class UiRouting : public ::testing::Test {
protected:
    UiRouting() { ui.SetScreen({1280, 720}); }

    Button& AddButton(engine::ui::Widget& parent, const std::string& name, glm::vec2 at, glm::vec2 size = {100, 50}) {
        auto& b = parent.Add<Button>(name, name);
        b.rect = RectTransform::At({0, 0}, at, size);
        b.onClick.Subscribe([this, name] { clicks.push_back(name); });
        return b;
    }
    bool Click(glm::vec2 p) {
        const bool down = ui.HandleEvent(Mouse(InputEvent::Type::MouseDown, p));
        const bool up = ui.HandleEvent(Mouse(InputEvent::Type::MouseUp, p));
        EXPECT_EQ(down, up);
        return down;
    }

    engine::NullRenderDevice device;
    engine::ui::UiRoot ui{device};
    std::vector<std::string> clicks;
};

TEST_F(UiRouting, ThePointerGoesToTheTopMostWidgetUnderIt) {
    AddButton(ui.root(), "below", {0, 0}, {200, 200});
    AddButton(ui.root(), "above", {50, 50}, {100, 100});  // later: drawn over the first
    auto& panel = ui.root().Add<engine::ui::Image>("panel");
    panel.rect = RectTransform::At({0, 0}, {300, 0}, {200, 200});
    AddButton(ui.root(), "beside", {600, 0});
    ui.Layout();

    EXPECT_TRUE(Click({100, 100}));
    EXPECT_TRUE(Click({20, 20}));
    EXPECT_TRUE(Click({400, 100}));    // a panel takes the click (nothing falls through it)
    EXPECT_FALSE(Click({1000, 500}));  // empty screen: the game's
    EXPECT_EQ(clicks, (std::vector<std::string>{"above", "below"}));
    EXPECT_EQ(ui.HitTest({400, 100}), &panel);
}

TEST_F(UiRouting, APressIsCapturedUntilReleasedAndOnlyAReleaseOverItClicks) {
    AddButton(ui.root(), "a", {0, 0});
    AddButton(ui.root(), "b", {200, 0});
    ui.Layout();
    // Pressed on a, dragged to b and released there: neither clicks, b never hears of it.
    EXPECT_TRUE(ui.HandleEvent(Mouse(InputEvent::Type::MouseDown, {50, 25})));
    EXPECT_TRUE(ui.HandleEvent(Mouse(InputEvent::Type::MouseMove, {250, 25})));
    EXPECT_TRUE(ui.HandleEvent(Mouse(InputEvent::Type::MouseUp, {250, 25})));
    EXPECT_TRUE(clicks.empty());
    // Dragged off and back on before the release: a click.
    ui.HandleEvent(Mouse(InputEvent::Type::MouseDown, {50, 25}));
    ui.HandleEvent(Mouse(InputEvent::Type::MouseMove, {900, 600}));
    EXPECT_TRUE(ui.HandleEvent(Mouse(InputEvent::Type::MouseMove, {60, 30})));  // held: the UI's even off every widget
    ui.HandleEvent(Mouse(InputEvent::Type::MouseUp, {60, 30}));
    EXPECT_EQ(clicks, std::vector<std::string>{"a"});
    // Two fingers at once, each keeping its own press.
    ui.HandleEvent(Touch(InputEvent::Type::TouchDown, {50, 25}, 1));
    ui.HandleEvent(Touch(InputEvent::Type::TouchDown, {250, 25}, 2));
    ui.HandleEvent(Touch(InputEvent::Type::TouchUp, {250, 25}, 2));
    ui.HandleEvent(Touch(InputEvent::Type::TouchUp, {50, 25}, 1));
    EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(UiRouting, DisabledHiddenAndTransparentControlsAreSkipped) {
    auto& disabled = AddButton(ui.root(), "disabled", {0, 0});
    disabled.interactable = false;
    auto& group = ui.root().Add<engine::ui::Widget>("faded group");
    group.rect = RectTransform::Stretch();
    group.alpha = 0.0f;
    AddButton(group, "faded", {200, 0});
    auto& off = AddButton(ui.root(), "inactive", {400, 0});
    off.active = false;
    auto& passGroup = ui.root().Add<engine::ui::Widget>("pass-through");
    passGroup.rect = RectTransform::Stretch();
    passGroup.blocksPointer = false;
    AddButton(passGroup, "ghost", {600, 0});
    AddButton(ui.root(), "under the ghost", {600, 0});
    auto& locked = ui.root().Add<engine::ui::Widget>("locked group");
    locked.rect = RectTransform::Stretch();
    locked.interactable = false;
    AddButton(locked, "locked", {800, 0});
    AddButton(ui.root(), "usable", {1000, 0});
    ui.Layout();

    EXPECT_TRUE(Click({50, 25}));    // a disabled button still blocks what is under it
    EXPECT_FALSE(Click({250, 25}));  // an alpha-0 group is not there for the pointer
    EXPECT_FALSE(Click({450, 25}));
    EXPECT_TRUE(Click({650, 25}));  // through the non-blocking group to the button under it
    EXPECT_TRUE(Click({850, 25}));
    EXPECT_EQ(clicks, std::vector<std::string>{"under the ghost"});

    // The focus (left on the last button clicked) visits only what can be used; a group the
    // pointer passes through is no matter to the keyboard.
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        ui.HandleEvent(KeyDown(Key::Tab));
        order.push_back(ui.focused()->name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"usable", "ghost", "under the ghost", "usable"}));
}

TEST_F(UiRouting, TabArrowsAndTheDpadMoveTheFocusAndEnterSpaceOrSouthActivate) {
    // a b
    // c d     with a slider below: left and right step it rather than move on
    AddButton(ui.root(), "a", {100, 100});
    AddButton(ui.root(), "b", {300, 100});
    AddButton(ui.root(), "c", {100, 200});
    AddButton(ui.root(), "d", {300, 200});
    auto& slider = ui.root().Add<engine::ui::Slider>("slider");
    slider.rect = RectTransform::At({0, 0}, {100, 300}, {300, 30});
    ui.Layout();

    // No focus yet: Space is the game's (it shoots), and the first move focuses the first control.
    EXPECT_FALSE(ui.HandleEvent(KeyDown(Key::Space)));
    EXPECT_TRUE(ui.HandleEvent(KeyDown(Key::Down)));
    ASSERT_NE(ui.focused(), nullptr);
    EXPECT_EQ(ui.focused()->name(), "a");
    EXPECT_TRUE(ui.focusVisible());

    struct Step {
        InputEvent event;
        const char* focused;
    } steps[] = {
        {KeyDown(Key::Right), "b"},
        {KeyDown(Key::Down), "d"},
        {KeyDown(Key::Left), "c"},
        {KeyDown(Key::Up), "a"},
        {KeyDown(Key::Up), "a"},
        {Pad(engine::PadButton::DpadRight), "b"},
        {KeyDown(Key::Tab), "c"},
        {Pad(engine::PadButton::DpadDown), "slider"},
        {KeyDown(Key::Right), "slider"},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(ui.HandleEvent(s.event));
        EXPECT_EQ(ui.focused()->name(), s.focused);
    }
    EXPECT_FLOAT_EQ(slider.value(), 0.1f);  // the right step went to the slider

    EXPECT_TRUE(ui.HandleEvent(KeyDown(Key::Up)));
    EXPECT_TRUE(ui.HandleEvent(KeyDown(Key::Enter)));
    EXPECT_TRUE(ui.HandleEvent(KeyDown(Key::Space)));
    EXPECT_TRUE(ui.HandleEvent(Pad(engine::PadButton::South)));
    EXPECT_EQ(clicks, (std::vector<std::string>{ui.focused()->name(), ui.focused()->name(), ui.focused()->name()}));

    // The pointer hides the outline but keeps the place; the next key only shows it again.
    Click({1000, 600});
    EXPECT_FALSE(ui.focusVisible());
    const auto* before = ui.focused();
    ui.HandleEvent(KeyDown(Key::Right));
    EXPECT_EQ(ui.focused(), before);
    EXPECT_TRUE(ui.focusVisible());

    // During play the arrows fly the ship; a control with its focus shown is still pressed, one
    // focused by the pointer is not (Space is the capture then).
    ui.keyboardNavigation = false;
    EXPECT_FALSE(ui.HandleEvent(KeyDown(Key::Left)));
    clicks.clear();
    EXPECT_TRUE(ui.HandleEvent(KeyDown(Key::Enter)));
    EXPECT_EQ(clicks.size(), 1u);
    Click({1000, 600});
    EXPECT_FALSE(ui.HandleEvent(KeyDown(Key::Enter)));
    EXPECT_FALSE(ui.HandleEvent(KeyDown(Key::Space)));
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiRouting, AFocusedControlThatGoesAwayLeavesNoDanglingFocusOrCapture) {
    auto& doomed = AddButton(ui.root(), "doomed", {0, 0});
    AddButton(ui.root(), "other", {200, 0});
    ui.Layout();
    ui.HandleEvent(KeyDown(Key::Tab));
    ASSERT_EQ(ui.focused(), &doomed);
    ui.HandleEvent(Mouse(InputEvent::Type::MouseDown, {50, 25}));
    doomed.Detach();  // destroyed while focused, hovered and held
    EXPECT_EQ(ui.focused(), nullptr);
    EXPECT_EQ(ui.hovered(), nullptr);
    ui.HandleEvent(Mouse(InputEvent::Type::MouseUp, {50, 25}));
    EXPECT_TRUE(clicks.empty());
    ui.HandleEvent(KeyDown(Key::Tab));
    EXPECT_EQ(ui.focused()->name(), "other");
}

TEST_F(UiRouting, ToggleSliderAndSwitchAnswerPointerAndKeys) {
    auto& toggle = ui.root().Add<engine::ui::Toggle>("toggle");
    toggle.rect = RectTransform::At({0, 0}, {0, 0}, {80, 40});
    std::vector<bool> toggled;
    toggle.onValueChanged.Subscribe([&](bool on) { toggled.push_back(on); });
    auto& slider = ui.root().Add<engine::ui::Slider>("slider");
    slider.rect = RectTransform::At({0, 0}, {0, 100}, {240, 40});  // handle travels 20..220
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    auto& sw = ui.root().Add<engine::ui::StateSwitch>("switch", std::vector<std::string>{"Low", "Medium", "High"});
    sw.rect = RectTransform::At({0, 0}, {0, 200}, {300, 40});
    std::vector<int> switched;
    sw.onValueChanged.Subscribe([&](int i) { switched.push_back(i); });
    ui.Layout();

    Click({40, 20});
    Click({40, 20});
    EXPECT_EQ(toggled, (std::vector<bool>{true, false}));

    ui.HandleEvent(Mouse(InputEvent::Type::MouseDown, {120, 120}));
    EXPECT_FLOAT_EQ(slider.value(), 5.0f);
    ui.HandleEvent(Mouse(InputEvent::Type::MouseMove, {500, 120}));  // held past the end
    EXPECT_FLOAT_EQ(slider.value(), 10.0f);
    ui.HandleEvent(Mouse(InputEvent::Type::MouseMove, {63, 500}));
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);  // 2.15 to a whole number
    ui.HandleEvent(Mouse(InputEvent::Type::MouseUp, {63, 500}));

    Click({250, 220});
    EXPECT_EQ(sw.index(), 2);
    ui.SetFocus(&sw);
    ui.HandleEvent(KeyDown(Key::Left));
    ui.HandleEvent(KeyDown(Key::Left));
    EXPECT_TRUE(ui.HandleEvent(KeyDown(Key::Left)));  // at the first state the focus moves on instead
    EXPECT_EQ(sw.index(), 0);
    EXPECT_EQ(ui.focused(), &slider);  // the nearest control that way
    ui.SetFocus(&sw);
    ui.HandleEvent(KeyDown(Key::Enter));  // a submit steps round
    EXPECT_EQ(switched, (std::vector<int>{2, 1, 0, 1}));
}

TEST_F(UiRouting, AScrollViewClipsHitsTakesDragsFromItsItemsAndFollowsTheFocus) {
    auto& view = ui.root().Add<engine::ui::ScrollView>("list");
    view.rect = RectTransform::At({0, 0}, {0, 0}, {200, 200});
    auto& column = view.MakeContent<engine::ui::LayoutGroup>("column");
    column.spacing = 0;
    std::vector<Button*> items;
    for (int i = 0; i < 6; ++i) {
        auto& b = column.Add<Button>("item " + std::to_string(i), "");
        b.rect.sizeDelta = {0, 100};
        b.onClick.Subscribe([this, i] { clicks.push_back("item " + std::to_string(i)); });
        items.push_back(&b);
    }
    ui.Layout();

    // Item 2 lies below the view: it is cut away and cannot be hit.
    EXPECT_FALSE(Click({100, 250}));
    EXPECT_TRUE(Click({100, 150}));
    EXPECT_EQ(clicks, std::vector<std::string>{"item 1"});

    // A drag that starts on an item scrolls the list, and the item does not click.
    ui.HandleEvent(Mouse(InputEvent::Type::MouseDown, {100, 150}));
    ui.HandleEvent(Mouse(InputEvent::Type::MouseMove, {100, 120}));
    ui.HandleEvent(Mouse(InputEvent::Type::MouseMove, {100, 50}));
    ui.HandleEvent(Mouse(InputEvent::Type::MouseUp, {100, 50}));
    EXPECT_EQ(view.offset(), glm::vec2(0, 100));
    EXPECT_EQ(clicks.size(), 1u);

    InputEvent wheel = Mouse(InputEvent::Type::MouseWheel, {100, 100});
    wheel.delta = {0, -1};  // towards the user: further down the list
    EXPECT_TRUE(ui.HandleEvent(wheel));
    EXPECT_EQ(view.offset(), glm::vec2(0, 160));

    ui.SetFocus(items[5]);
    ui.Layout();
    EXPECT_EQ(view.offset(), glm::vec2(0, 400));  // the last item brought into view
    EXPECT_LE(items[5]->computedRect().max.y, view.computedRect().max.y);
}

}  // namespace
