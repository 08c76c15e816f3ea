// Every screen laid out from a tall phone to a wide monitor: its controls stay on the screen
// and none covers another.
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "screens/menu/character_stage.h"
#include "screens/upgrade/upgrade_ui.h"
#include "tests/screens/screens_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Velkor {
namespace {

using engine::ui::Widget;

// Tells whether some widget above this one is a scroll view or a button. The first letter of kind
// decides: 's' for a scroll view, 'b' for a button, and any other letter finds nothing. The walk
// starts at the parent, so a button is not counted as inside itself.
bool Inside(const Widget& w, const char* kind) {
    for (const Widget* p = w.parent(); p; p = p->parent())
        if ((kind[0] == 's' && dynamic_cast<const engine::ui::ScrollView*>(p)) || (kind[0] == 'b' && dynamic_cast<const engine::ui::Button*>(p)))
            return true;
    return false;
}

// The buttons on screen, but those in scrolled lists (they may lie outside the view) and those
// that sit on a bigger button (a card's own info button).
void Buttons(Widget& w, std::vector<const Widget*>& out) {
    // Returning here drops the whole subtree, so children of a hidden or fully transparent widget
    // are not collected either.
    if (!w.active || w.EffectiveAlpha() <= 0.0f) return;
    if (auto* b = dynamic_cast<engine::ui::Button*>(&w); b && !Inside(w, "scroll") && !Inside(w, "button")) out.push_back(b);
    // Children are visited even when the widget itself was left out, and the Inside tests then
    // judge each of them by its own chain of parents.
    for (const auto& c : w.children()) Buttons(*c, out);
}

// Touching edges count as contained, so a rectangle contains itself.
bool Contains(const engine::ui::Rect& outer, const engine::ui::Rect& inner) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x && inner.max.y <= outer.max.y;
}

// Strict: the walk starts at b's parent, so a widget is not its own ancestor.
bool Ancestor(const Widget* a, const Widget* b) {
    for (const Widget* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

// Declared ahead because ExpectApart, inside the class below, calls it before its definition.
void Named(Widget& w, const std::vector<std::string>& names, std::vector<const Widget*>& out);

// Runs its test once for each window size listed at the instantiation below. Both checks work on
// the scene that is active when they are called, so a test loads the scene and waits for it first.
class Layouts : public velkor::testing::ScreensTest,
                public ::testing::WithParamInterface<glm::vec2> {
protected:
    Layouts() : ScreensTest(GetParam()) {}
    // Checks named widgets of any kind, buttons or not. Unlike ExpectClear it allows no nesting:
    // one named widget lying on another is a failure even when one is the other's parent.
    void ExpectApart(const std::vector<std::string>& names) {
        // The rectangles are read straight after this, so the layout has to be brought up to date
        // first.
        ui->Layout();
        std::vector<const Widget*> found;
        Named(ui->root(), names, found);
        // More widgets than names is fine, since several may share a name, and all of those found
        // are compared with one another.
        ASSERT_GE(found.size(), names.size());
        // Half a unit of slack on each side keeps rounding in the layout from counting as running
        // off the screen.
        const auto screen = ui->safeRect().Expanded(0.5f);
        for (std::size_t i = 0; i < found.size(); ++i) {
            const auto r = found[i]->computedRect();
            EXPECT_TRUE(r.min.x >= screen.min.x && r.min.y >= screen.min.y && r.max.x <= screen.max.x && r.max.y <= screen.max.y)
                << found[i]->name() << " runs off the screen";
            // Starting at i + 1 compares each pair once and spares a widget from being compared
            // with itself.
            for (std::size_t j = i + 1; j < found.size(); ++j)
                EXPECT_FALSE(r.Overlaps(found[j]->computedRect())) << found[i]->name() << " covers " << found[j]->name();
        }
    }
    // Checks whatever buttons the active scene shows, without knowing their names. The scene
    // argument loads nothing; it only labels the failures.
    void ExpectClear(const char* scene) {
        SCOPED_TRACE(scene);
        ui->Layout();
        std::vector<const Widget*> buttons;
        Buttons(ui->root(), buttons);
        // With no buttons the loops below would check nothing and the test would pass on an empty
        // screen.
        ASSERT_FALSE(buttons.empty());
        const auto screen = ui->safeRect().Expanded(0.5f);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const auto r = buttons[i]->computedRect();
            EXPECT_TRUE(r.min.x >= screen.min.x && r.min.y >= screen.min.y && r.max.x <= screen.max.x && r.max.y <= screen.max.y)
                << buttons[i]->name() << " runs off the screen";
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                if (Ancestor(buttons[i], buttons[j]) || Ancestor(buttons[j], buttons[i])) continue;
                // A button wholly on a bigger one is a card's own control (a mode card's info).
                if (Contains(r, buttons[j]->computedRect()) || Contains(buttons[j]->computedRect(), r)) continue;
                EXPECT_FALSE(r.Overlaps(buttons[j]->computedRect())) << buttons[i]->name() << " covers " << buttons[j]->name();
            }
        }
    }
};

// The widgets of these names, wherever they are: on the screen and none over another.
void Named(Widget& w, const std::vector<std::string>& names, std::vector<const Widget*>& out) {
    // Only the active flag is tested, not the alpha, so a transparent widget with a listed name
    // still has to keep its place.
    if (!w.active) return;
    if (std::find(names.begin(), names.end(), w.name()) != names.end()) out.push_back(&w);
    // The search goes on below a match, so a named widget nested in another named one is collected
    // too.
    for (const auto& c : w.children()) Named(*c, names, out);
}

TEST_P(Layouts, NoControlRunsOffTheScreenOrCoversAnother) {
    ASSERT_TRUE(StartUp());
    // The profile is filled in before any of the menu scenes is loaded, so they are laid out with
    // an owned pilot, an unlockable one and some trophies.
    users().AddCharacter(CharacterId::Bomber);
    users().AddUnlockableCharacter(CharacterId::Stealth);
    users().CurrentCharacter()->trophy = 40;
    // Title is the scene that start-up leaves active, so it needs no LoadScene, just the wait for
    // the cover.
    ASSERT_TRUE(WaitForCover());
    ExpectClear("Title");
    // New_Upgrade has to stay last in this list: the ExpectApart call after the loop looks for
    // that scene's widgets without loading it again.
    for (const char* scene : {"NewMainMenu", "TrophyRoad", "New_Upgrade"}) {
        Bootstrap::Instance()->LoadScene(scene);
        ASSERT_TRUE(WaitForScene(scene));
        ExpectClear(scene);
    }
    // The ship's stage and the panels each have their own place.
    ExpectApart({"stage drag", "summary panel", "stats panel", "pilot list"});
    Bootstrap::Instance()->LoadScene("NewMainMenu");
    ASSERT_TRUE(WaitForScene("NewMainMenu"));
    ExpectApart({"stage drag", "pilot panel", "mode card", "crate card"});
    // A mode's UNLOCK keeps clear of the mode's name and subtitle.
    for (const char* mode : {"play TeamSoccer", "play DodgeBall", "play LastManStanding"}) {
        Widget* card = ui->root().Find(mode);
        // The button is looked up from the card's parent, so it may be a sibling of the card. A
        // mode with no such button, or with a hidden one, has nothing to compare and is skipped.
        Widget* unlock = card && card->parent() ? card->parent()->Find("unlock") : nullptr;
        if (!unlock || !unlock->ActiveInHierarchy()) continue;
        for (const char* text : {"name", "type"})
            EXPECT_FALSE(unlock->computedRect().Overlaps(card->Find(text)->computedRect())) << mode << "'s UNLOCK covers its " << text;
    }
}

// From the smallest window to a 4K monitor, each both ways up, through 4:3, 16:10, 16:9, 21:9 and
// a tall phone's 19.5:9.
INSTANTIATE_TEST_SUITE_P(Screens, Layouts,
                         ::testing::Values(glm::vec2(800, 600), glm::vec2(600, 800), glm::vec2(900, 700), glm::vec2(700, 900),
                                           glm::vec2(1280, 800), glm::vec2(800, 1280), glm::vec2(1280, 720), glm::vec2(720, 1280),
                                           glm::vec2(1920, 1080), glm::vec2(1080, 1920), glm::vec2(2560, 1080), glm::vec2(1080, 2560),
                                           glm::vec2(2340, 1080), glm::vec2(3840, 2160), glm::vec2(2160, 3840)));

class Stage : public velkor::testing::ScreensTest {};

TEST_F(Stage, DraggingAcrossTheStageTurnsTheShipAndTheSpinFollowsTheDrag) {
    ASSERT_TRUE(StartUp());
    users().AddCharacter(CharacterId::Bomber);
    Bootstrap::Instance()->LoadScene("New_Upgrade");
    ASSERT_TRUE(WaitForScene("New_Upgrade"));
    auto* stage = Screen<CharacterStage>("CharacterStage");
    ASSERT_NE(stage, nullptr);
    auto* drag = ui->root().Find("stage drag");
    ui->Layout();
    // The press lands in the middle of the drag area, so the events reach it whatever the layout
    // gave it for a size.
    const glm::vec2 from = drag->computedRect().center();
    const float before = stage->yaw;
    using T = engine::InputEvent::Type;
    ui->HandleEvent(velkor::testing::PointerAt(T::TouchDown, from, 1));
    EXPECT_FALSE(stage->spinning) << "the hand holds the ship";
    ui->HandleEvent(velkor::testing::PointerAt(T::TouchMove, from + glm::vec2(100, 0), 1));
    // A drag of 100 to the right lowers yaw by 100 times dragFactor; the tolerance covers float
    // rounding.
    EXPECT_NEAR(stage->yaw, before - 100 * stage->dragFactor, 1e-3f);
    ui->HandleEvent(velkor::testing::PointerAt(T::TouchUp, from + glm::vec2(100, 0), 1));
    EXPECT_TRUE(stage->spinning);
    // Letting go on the right gives direction +1, although the drag itself lowered yaw: the sign
    // names the side the pointer moved to, not the sign of the change in yaw.
    EXPECT_EQ(stage->spinDirection, 1.0f);
    // The same gesture with the mouse, 60 to the left this time. It follows the touch drag on the
    // same stage, so the direction has to flip from +1 to -1.
    ui->HandleEvent(velkor::testing::PointerAt(T::MouseDown, from));
    ui->HandleEvent(velkor::testing::PointerAt(T::MouseMove, from - glm::vec2(60, 0)));
    ui->HandleEvent(velkor::testing::PointerAt(T::MouseUp, from - glm::vec2(60, 0)));
    EXPECT_EQ(stage->spinDirection, -1.0f) << "the spin carries on the way the last drag went";
}

}  // namespace
}  // namespace Velkor
