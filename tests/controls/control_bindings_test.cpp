/*
 * Checks the rules for rebinding keys and controller buttons, then that bindings survive a trip
 * through the preferences. The first test asks for a refusal text, tries the binding and looks at
 * what the action holds afterwards; the three answers must agree. The second stores changed
 * bindings, loads them back, and then overwrites the stored keys with damaged text. Reading such
 * text must give the default key for every action.
 */
#include "controls/control_bindings.h"

#include "engine/io/preferences.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

namespace velkor::testing {
namespace {

using engine::Key;
using engine::PadButton;
using Velkor::ControlAction;
using Velkor::ControlBindings;

class Bindings : public AppTest {};

TEST_F(Bindings, AKeyOrButtonTakenOrKeptByTheGameIsRefusedAndChangesNothing) {
    struct Case {
        ControlAction action;
        Key key;
        const char* refusal;  // empty: bound
    };
    // A refusal names either the action that holds the key now or the game itself. Left is refused
    // for the skill as a movement key although W holds Move up, so an action can answer to more
    // than its bound key.
    const Case keys[] = {
        {ControlAction::Skill, Key::Space, "Space is already Capture and shoot"},
        {ControlAction::Capture, Key::W, "W is already Move up"},
        {ControlAction::Skill, Key::Left, "Left is already Move left"},  // the arrows always fly
        {ControlAction::Skill, Key::Escape, "Esc is the game's own key"},
        {ControlAction::Capture, Key::Enter, "Enter is the game's own key"},
        {ControlAction::Skill, Key::F11, "F11 is the game's own key"},
        {ControlAction::Skill, Key::Other, "That key is the game's own key"},
        {ControlAction::Skill, Key::Q, ""},
        {ControlAction::MoveUp, Key::R, ""},
        {ControlAction::Capture, Key::Space, ""},  // its own key again
    };
    for (const auto& c : keys) {
        SCOPED_TRACE(c.refusal);
        // Fresh defaults for each row keep an accepted binding from making a later row's key look
        // taken.
        ControlBindings b = ControlBindings::Defaults();
        EXPECT_EQ(b.KeyRefusal(c.action, c.key), c.refusal);
        EXPECT_EQ(b.BindKey(c.action, c.key), std::string(c.refusal).empty());
        // A refused key must leave the action's old key in place, not clear it.
        EXPECT_EQ(b.KeyFor(c.action), std::string(c.refusal).empty() ? c.key : ControlBindings::Defaults().KeyFor(c.action));
    }
    struct PadCase {
        ControlAction action;
        PadButton button;
        const char* refusal;
    };
    const PadCase pads[] = {
        {ControlAction::Skill, PadButton::South, "(A) is already Capture and shoot"},
        {ControlAction::Capture, PadButton::East, "(B) is the game's own button"},  // the back key
        {ControlAction::Capture, PadButton::Start, "Start is the game's own button"},
        {ControlAction::Capture, PadButton::DpadUp, "D-pad up is already Move up"},
        {ControlAction::Skill, PadButton::North, ""},
    };
    for (const auto& c : pads) {
        SCOPED_TRACE(c.refusal);
        ControlBindings b = ControlBindings::Defaults();
        EXPECT_EQ(b.PadRefusal(c.action, c.button), c.refusal);
        EXPECT_EQ(b.BindPad(c.action, c.button), std::string(c.refusal).empty());
    }
}

TEST_F(Bindings, StoredBindingsComeBackAndDamagedOnesKeepTheDefaults) {
    auto& prefs = engine::Preferences::Shared();
    ControlBindings b = ControlBindings::Defaults();
    // The skill has to move to Q first. With the order turned round, E would still be taken and
    // the second binding would be refused.
    ASSERT_TRUE(b.BindKey(ControlAction::Skill, Key::Q));
    ASSERT_TRUE(b.BindKey(ControlAction::Capture, Key::E));  // E is free once the skill left it
    ASSERT_TRUE(b.BindPad(ControlAction::Capture, PadButton::West));
    b.Store(prefs);
    const auto back = ControlBindings::Load(prefs);
    EXPECT_EQ(back.KeyFor(ControlAction::Skill), Key::Q);
    EXPECT_EQ(back.KeyFor(ControlAction::Capture), Key::E);
    EXPECT_EQ(back.PadFor(ControlAction::Capture), PadButton::West);
    EXPECT_EQ(back.KeyFor(ControlAction::MoveUp), Key::W);

    const auto defaults = ControlBindings::Defaults();
    // The rows cover text that doesn't parse, a list instead of an object, a string where a number
    // belongs, and numbers that must not be accepted for the action named.
    for (const char* stored : {"not json", "[1,2]", R"({"Skill":15})", R"({"Skill":"Q"})", R"({"Skill":200})", R"({"Capture":1})",
                               R"({"Skill":12})"}) {
        SCOPED_TRACE(stored);
        prefs.SetString(ControlBindings::kKeysKey, stored);
        const auto read = ControlBindings::Load(prefs);
        // All actions are compared, not just the one named in the text, so a bad entry can't
        // disturb its neighbours either.
        for (std::size_t i = 0; i < Velkor::kControlActionCount; ++i)
            EXPECT_EQ(read.KeyFor(ControlAction(i)), defaults.KeyFor(ControlAction(i)));
    }
}

}  // namespace
}  // namespace velkor::testing
