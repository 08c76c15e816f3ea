// The text field: it edits while it has the focus, keeps the keys but those that move the focus
// on, and gives the old text back when the player gives up.
#include "engine/ui/text_field.h"

#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "tests/engine/ui/ui_events.h"

#include <gtest/gtest.h>

namespace {

using engine::InputEvent;
using engine::Key;

using velkor::testing::Typed;
InputEvent Down(Key k) { return velkor::testing::KeyDown(k); }

class UiTextField : public ::testing::Test {
protected:
    UiTextField() {
        ui.SetScreen({1280, 720});
        field.rect = engine::ui::RectTransform::At({0, 0}, {0, 0}, {300, 50});
        field.maxLength = 6;
        field.onEditing.Subscribe([this](bool on) { editing.push_back(on); });
        field.onSubmit.Subscribe([this](const std::string& t) { submitted.push_back(t); });
        other.rect = engine::ui::RectTransform::At({0, 0}, {0, 100}, {100, 50});
        ui.Layout();
    }
    engine::NullRenderDevice device;
    engine::ui::UiRoot ui{device};
    engine::ui::TextField& field = ui.root().Add<engine::ui::TextField>("name", "Cap");
    engine::ui::Button& other = ui.root().Add<engine::ui::Button>("ok", "OK");
    std::vector<bool> editing;
    std::vector<std::string> submitted;
};

TEST_F(UiTextField, TheFocusStartsEditingAndTypingIsHeldToItsLength) {
    ui.SetFocus(&field);
    EXPECT_TRUE(field.editing());
    EXPECT_TRUE(ui.HandleEvent(Typed("tän")));
    EXPECT_TRUE(ui.HandleEvent(Typed("\x01zzzz")));  // a control character is dropped; the length holds
    EXPECT_EQ(field.text(), "Captän");
    EXPECT_TRUE(ui.HandleEvent(Down(Key::Backspace)));  // one character, both of its bytes
    EXPECT_EQ(field.text(), "Captä");
    EXPECT_TRUE(ui.HandleEvent(Down(Key::Space)));  // the typing's, not a press
    EXPECT_EQ(ui.focused(), &field);
    EXPECT_EQ(ui.TextTarget(), &field);
    EXPECT_TRUE(ui.HandleEvent(Down(Key::Enter)));
    EXPECT_FALSE(field.editing());
    EXPECT_EQ(submitted, std::vector<std::string>{"Captä"});
    EXPECT_TRUE(ui.HandleEvent(Typed("x"))) << "typing into the focused field edits it again";
    EXPECT_TRUE(field.editing());
    EXPECT_EQ(editing, (std::vector<bool>{true, false, true}));
    ui.HandleEvent(Down(Key::Down));  // the arrows still move the focus on
    EXPECT_EQ(ui.focused(), &other);
    EXPECT_EQ(ui.TextTarget(), nullptr);
}

TEST_F(UiTextField, EscapeGivesUpAndMovingTheFocusAwayFinishes) {
    ui.HandleEvent(velkor::testing::PointerAt(InputEvent::Type::MouseDown, {10, 10}));
    ui.HandleEvent(velkor::testing::PointerAt(InputEvent::Type::MouseUp, {10, 10}));
    ASSERT_TRUE(field.editing());  // a click starts editing
    ui.HandleEvent(Typed("!!"));
    EXPECT_FALSE(ui.HandleEvent(Down(Key::Escape))) << "and on to the back key, for the window it is in";
    EXPECT_EQ(field.text(), "Cap");
    EXPECT_TRUE(submitted.empty());

    field.BeginEditing();
    ui.HandleEvent(Typed("e"));
    ui.SetFocus(&other);
    EXPECT_FALSE(field.editing());
    EXPECT_EQ(submitted, std::vector<std::string>{"Cape"});
    EXPECT_EQ(editing, (std::vector<bool>{true, false, true, false}));
}

// A field hidden while it is being edited lets go of the keys and tells the game so.
TEST_F(UiTextField, AFieldHiddenWhileEditingStopsEditing) {
    ui.SetFocus(&field);
    field.BeginEditing();
    field.active = false;
    ui.Update(0.0f);
    EXPECT_FALSE(field.editing());
    EXPECT_EQ(ui.focused(), nullptr);
    EXPECT_EQ(editing, (std::vector<bool>{true, false}));
    EXPECT_FALSE(ui.HandleEvent(Typed("x")));
}

}  // namespace
