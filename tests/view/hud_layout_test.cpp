// The HUD's layout at a landscape and a portrait window: what can show at the same time never
// overlaps, and everything stays on the screen.
#include "engine/ui/toggle.h"
#include "tests/view/hud_fixture.h"
#include "view/hud/intro_vs_ui.h"
#include "view/hud/last_man_standing_ui.h"
#include "view/hud/team_score_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Velkor::GameMode;

// One window shape to lay the HUD out in. The name only labels a failure through the trace; the
// size is what reaches Build.
struct Screen {
    const char* name;
    glm::vec2 size;
};

// Sorts the widgets of a built HUD by when they can be seen. Those from TopBar share the screen,
// so they are checked against each other and against the middle; those from Middle take turns, so
// they are never compared with one another.
class HudLayout : public velkor::testing::HudTest {
protected:
    // The top bar of the mode: always on screen together.
    std::vector<engine::ui::Widget*> TopBar() const {
        // The parents are measured rather than the counter and the toggle themselves, so the whole
        // group around each one has to fit.
        std::vector<engine::ui::Widget*> bar{hud->killCounter->parent(), hud->cameraToggle->parent()};
        for (auto* panel : {static_cast<Velkor::HudPanel*>(hud->teamSoccer), static_cast<Velkor::HudPanel*>(hud->dodgeBall),
                            static_cast<Velkor::HudPanel*>(hud->lastManStanding)})
            if (panel->enabled())
                for (const auto& part : panel->parts) bar.push_back(part.widget);
        // The cue is not one of the panel's parts, since it stays hidden until sudden death, so it
        // is added by hand.
        if (hud->dodgeBall->enabled()) bar.push_back(hud->dodgeBall->suddenDeathCue.widget);
        return bar;
    }
    // What shows in the middle, one at a time.
    std::vector<engine::ui::Widget*> Middle() const {
        return {hud->start.widget, hud->waitingPlayers.widget, hud->win.widget, hud->gameOver.widget,
                hud->summary.widget, hud->teamSoccer->blueGoal.widget, hud->introVS->panel.widget};
    }
};

TEST_F(HudLayout, NothingThatShowsTogetherOverlapsAndAllOfItIsOnScreen) {
    const Screen screens[] = {{"landscape", {1280, 720}}, {"portrait", {720, 1280}}};
    for (GameMode mode : {GameMode::TeamSoccer, GameMode::DodgeBall, GameMode::LastManStanding}) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + " mode " + std::to_string(static_cast<int>(mode)));
            // Each mode and screen gets its own HUD, so the widget pointers below must be fetched
            // again after every Build.
            Build(mode, Velkor::InputType::Mouse, screen.size);
            auto bar = TopBar();
            auto middle = Middle();
            // No match runs here to bring these up, so all are switched on before the layout and
            // measured in the fullest case.
            for (auto* w : bar) w->active = true;
            for (auto* w : middle) w->active = true;
            for (auto& p : hud->introVS->players) p.entry.widget->active = true;
            ui.Layout();
            const engine::ui::Rect safe = ui.safeRect();
            // Touching the edge of the safe area still counts as inside.
            auto inside = [&](const engine::ui::Widget* w) {
                const auto& r = w->computedRect();
                return r.min.x >= safe.min.x && r.min.y >= safe.min.y && r.max.x <= safe.max.x && r.max.y <= safe.max.y;
            };
            for (std::size_t i = 0; i < bar.size(); ++i) {
                EXPECT_TRUE(inside(bar[i])) << bar[i]->name();
                // Starting at i + 1 tests each pair once and never a widget against itself.
                for (std::size_t j = i + 1; j < bar.size(); ++j)
                    EXPECT_FALSE(bar[i]->computedRect().Overlaps(bar[j]->computedRect())) << bar[i]->name() << " / " << bar[j]->name();
                for (auto* m : middle) EXPECT_FALSE(bar[i]->computedRect().Overlaps(m->computedRect())) << bar[i]->name() << " / " << m->name();
            }
            for (auto* m : middle) EXPECT_TRUE(inside(m)) << m->name();
            // The intro's pilots stay inside it: three a side.
            const auto panel = hud->introVS->panel.widget->computedRect();
            for (auto& p : hud->introVS->players) {
                const auto& r = p.entry.widget->computedRect();
                EXPECT_TRUE(r.min.x >= panel.min.x && r.max.x <= panel.max.x && r.max.y <= panel.max.y) << p.entry.widget->name();
            }
            // The HUD goes before the next pass builds another, with a frame run in between to let
            // the removal take effect.
            engine::Destroy(layerObject);
            Frames(1);
            layerObject = nullptr;
        }
    }
}

}  // namespace
