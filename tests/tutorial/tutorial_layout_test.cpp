// The tutorial's own controls over the match on every screen from a phone held either way to a
// wide monitor: the skip button where no thumb on a stick lands, and the step panels clear of it
// and of the HUD's top bar.
#include "controls/input_manager.h"
#include "controls/joystick.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "screens/match/match_menu.h"
#include "tests/support/play_fixture.h"
#include "tests/support/test_app.h"
#include "tutorial/tutorial_manager.h"
#include "view/hud/game_ui.h"
#include "view/hud/last_man_standing_ui.h"
#include "view/hud/team_score_ui.h"
#include "view/match/game_manager_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Velkor;
using engine::ui::Widget;

constexpr float kThumb = 80.0f;  // a thumb's width in reference pixels, and some

std::vector<Widget*> TopBar(GameUI& hud, MatchMenu& menu) {
    std::vector<Widget*> bar{hud.killCounter->parent(), hud.cameraToggle->parent(), menu.pauseButton};
    for (auto* panel : {static_cast<HudPanel*>(hud.teamSoccer), static_cast<HudPanel*>(hud.dodgeBall), static_cast<HudPanel*>(hud.lastManStanding)})
        if (panel->enabled())
            for (const auto& part : panel->parts) bar.push_back(part.widget);
    return bar;
}

TEST(TutorialLayout, TheSkipKeepsClearOfTheSticksThePanelsAndTheTopBar) {
    velkor::testing::TempDir dir;
    velkor::testing::PlayFixture play(GameMode::Tutorial, 7, false, dir.path(), InputType::VirtualJoystick);
    ASSERT_TRUE(play.started());
    ASSERT_TRUE(play.RunUntil(
        [] {
            auto* t = TutorialManager::Instance();
            return t && t->currentStep() == TutorialStep::Welcome && t->stepMap.at(TutorialStep::Welcome).interactable;
        },
        50 * 30));
    auto scope = play.Scope();
    auto* t = TutorialManager::Instance();
    auto* menu = t->gameManagerView->gameObject().GetComponentInChildren<MatchMenu>(true);
    auto* ui = engine::ui::CurrentUi();
    ASSERT_TRUE(t->gameUI && t->inputManager && menu && menu->pauseButton && ui);
    Widget* skip = t->skipButton.widget;
    ASSERT_TRUE(skip);

    // Everything that may show while the skip does, shown at once: the sticks' touch areas, every
    // step's panel and its button, the top bar with the menu's button.
    std::vector<Widget*> sticks{t->inputManager->moveJoystickUI, t->inputManager->shootJoystickUI, t->inputManager->skillJoystickUI};
    std::vector<Widget*> panels, panelButtons;
    for (auto& [step, panel] : t->stepMap) {
        if (!panel.widget) continue;
        panels.push_back(panel.widget);
        if (panel.button) panelButtons.push_back(panel.button);
    }
    auto bar = TopBar(*t->gameUI, *menu);
    for (auto* group : {&sticks, &panels, &bar})
        for (Widget* w : *group)
            for (Widget* up = w; up; up = up->parent()) up->active = true;

    // The phones' sizes both ways up, then 4:3 to 21:9 and 4K, each both ways up.
    const glm::ivec2 screens[] = {{390, 844}, {844, 390}, {800, 600}, {600, 800}, {900, 700}, {700, 900}, {1280, 800}, {800, 1280}, {1280, 720}, {720, 1280}, {1920, 1080}, {1080, 1920}, {2560, 1080}, {1080, 2560}, {2340, 1080}, {3840, 2160}, {2160, 3840}};
    for (const glm::ivec2 size : screens) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        play.session().screen().Resize(size);
        ui->Layout();
        const auto safe = ui->safeRect().Expanded(0.5f);
        const auto r = skip->computedRect();
        EXPECT_TRUE(r.min.x >= safe.min.x && r.min.y >= safe.min.y && r.max.x <= safe.max.x && r.max.y <= safe.max.y) << "off the screen";
        for (auto* group : {&panels, &panelButtons, &bar})
            for (Widget* w : *group) EXPECT_FALSE(r.Overlaps(w->computedRect())) << "skip covers " << w->name();
        // Not even beside a stick's area: a thumb that lands a little off the stick misses it.
        for (Widget* w : sticks) EXPECT_FALSE(r.Expanded(kThumb * ui->scale()).Overlaps(w->computedRect())) << "skip beside " << w->name();
        for (Widget* p : panels)
            for (Widget* b : bar) EXPECT_FALSE(p->computedRect().Overlaps(b->computedRect())) << p->name() << " covers " << b->name();
    }
}

}  // namespace
