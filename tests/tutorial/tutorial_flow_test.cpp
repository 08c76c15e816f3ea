// The whole tutorial played by a person through device events, as `velkor play` feeds them: each
// step in its turn, what it reports, and what it leaves in the profile.
#include "controls/input_manager.h"
#include "controls/joystick.h"
#include "engine/io/preferences.h"
#include "engine/time/time.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "profile/user/user_manager.h"
#include "screens/match/match_menu.h"
#include "tests/support/play_fixture.h"
#include "tests/support/test_app.h"
#include "tests/support/ui_find.h"
#include "tests/tutorial/analytics_log.h"
#include "tests/tutorial/tutorial_person.h"
#include "tutorial/tutorial_manager.h"
#include "view/hud/game_ui.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Velkor;
using velkor::testing::PlayFixture;
using velkor::testing::TutorialPerson;
using S = TutorialStep;

// What each step showed of the person's controls, on its last frame.
struct Seen {
    bool moveStick = false, shootStick = false;
};

struct Played {
    std::vector<S> steps;  // each step as it was entered
    std::map<S, Seen> sticks;
    bool ended = false;
    // The board and the last panel once the match is won.
    std::string wonTitle;
    int ownScore = -1, otherScore = -1;
    bool goalEvent = false;
};

Played PlayThrough(PlayFixture& play, TutorialPerson& person, int maxFrames, S stopAt = S::End) {
    Played out;
    for (int frame = 0; frame < maxFrames; ++frame) {
        play.Frame(person.Next());
        auto scope = play.Scope();
        auto* t = TutorialManager::Instance();
        if (!t) continue;
        const S step = t->currentStep();
        if (out.steps.empty() || out.steps.back() != step) out.steps.push_back(step);
        if (t->inputManager) {
            auto* im = t->inputManager;
            out.sticks[step] = {im->moveJoystickUI && im->moveJoystickUI->ActiveInHierarchy(), im->shootJoystickUI && im->shootJoystickUI->ActiveInHierarchy()};
        }
        if (step == S::Completed && out.wonTitle.empty()) {
            out.wonTitle = t->stepMap.at(S::Completed).title;
            const auto* view = t->gameManagerView;
            const bool red = view->userPlayerView->teamId == Team::Red;
            out.ownScore = red ? view->teamRedScore : view->teamBlueScore;
            out.otherScore = red ? view->teamBlueScore : view->teamRedScore;
        }
        if (auto room = t->gameManagerView ? t->gameManagerView->room() : nullptr)
            for (const auto& e : room->gameEvents) out.goalEvent = out.goalEvent || e->type == GameEventType::Goal;
        if (step == stopAt) {
            out.ended = true;
            break;
        }
    }
    return out;
}

class TutorialFlow : public ::testing::TestWithParam<TutorialPerson::Hands> {
protected:
    velkor::testing::TempDir dir;
    // The controller plays where the phone's sticks show too: its events alone still get through.
    InputType inputType() const { return GetParam() == TutorialPerson::Hands::Controller ? InputType::VirtualJoystick : InputType::Mouse; }
};

// From the first panel to the reward: the main sequence, a miss and its try-again, the match won,
// the funnel reported once per step, the profile marked and saved with the rewards in it.
TEST_P(TutorialFlow, APersonPlaysItThroughToTheEnd) {
    {
        PlayFixture play(GameMode::Tutorial, 7, false, dir.path(), inputType());
        ASSERT_TRUE(play.started());
        {
            auto scope = play.Scope();
            ASSERT_TRUE(UserManager::Instance()->NeedTutorial());
        }
        TutorialPerson person(play, GetParam());
        person.misses = 1;
        const Played p = PlayThrough(play, person, 50 * 600);
        ASSERT_TRUE(p.ended) << "stopped in " << engine::EnumToString(p.steps.empty() ? S::Intro : p.steps.back());

        // The scripted part in its order; the match part goes back and forth as the ball does.
        const std::vector<S> scripted{S::Intro, S::Welcome, S::Welcome2, S::ShootMove, S::ShootCapture1, S::ShootCapture2,
                                      S::ShootRelease, S::ShootReleaseTryAgain};
        ASSERT_GE(p.steps.size(), scripted.size());
        EXPECT_EQ(std::vector<S>(p.steps.begin(), p.steps.begin() + static_cast<std::ptrdiff_t>(scripted.size())), scripted);
        const auto ready = std::find(p.steps.begin(), p.steps.end(), S::Ready);
        ASSERT_NE(ready, p.steps.end());
        ASSERT_GE(p.steps.end() - ready, 4);
        EXPECT_EQ(*(ready + 1), S::CountDown);
        EXPECT_EQ(*(ready + 2), S::PlayMove);
        EXPECT_EQ(p.steps.back(), S::End);
        EXPECT_EQ(*(p.steps.end() - 2), S::Completed);
        EXPECT_NE(std::find(p.steps.begin(), p.steps.end(), S::Play), p.steps.end());
        // Goals never score here; the board counts the ship shot down, and the last panel says so.
        EXPECT_FALSE(p.goalEvent);
        EXPECT_EQ(p.ownScore, 1);
        EXPECT_EQ(p.otherScore, 0);
        EXPECT_EQ(p.wonTitle, "You won 1\u20130!");

        // The sticks: none on a desktop; on a phone only what the step needs.
        const bool sticks = inputType() == InputType::VirtualJoystick;
        EXPECT_EQ(p.sticks.at(S::ShootMove).moveStick, sticks);
        EXPECT_FALSE(p.sticks.at(S::ShootMove).shootStick);
        EXPECT_EQ(p.sticks.at(S::ShootCapture1).shootStick, sticks);
        EXPECT_FALSE(p.sticks.at(S::Welcome).moveStick);

        auto scope = play.Scope();
        auto* users = UserManager::Instance();
        EXPECT_FALSE(users->NeedTutorial());
        // Frames of 20 ms all through: 50 a second, the middle quality level.
        EXPECT_EQ(engine::Preferences::Shared().GetInt("GraphicQuality", -1), 1);
        EXPECT_FALSE(users->IsLockedGameMode(GameMode::TeamSoccer) && !users->IsUnlockableGameMode(GameMode::TeamSoccer));

        // The reward window shows what was unlocked; through its pages the person leaves the tutorial.
        bool left = false;
        for (int frame = 0; frame < 50 * 60 && !left; ++frame) {
            play.Frame();
            const auto& root = engine::ui::CurrentUi()->root();
            for (const char* button : {"page ok", "ok"})
                if (auto* b = velkor::testing::Showing(root, button)) {
                    play.Frame(person.PressOn(*b));
                    play.Frame();
                }
            left = engine::Application::Current().scenes().GetActiveScene().name != "Tutorial";
        }
        EXPECT_TRUE(left);
        EXPECT_EQ(engine::Application::Current().scenes().GetActiveScene().name, "NewMainMenu");
    }
    // Each step entered once in the funnel, in order; a repeat of a step is not sent again.
    const std::vector<std::string> want{"funnel_tutorial_welcome", "funnel_tutorial_welcome2", "funnel_tutorial_shootmove",
                                        "funnel_tutorial_shootcapture1", "funnel_tutorial_shootcapture2", "funnel_tutorial_shootrelease",
                                        "funnel_tutorial_shootreleasetryagain", "funnel_tutorial_ready", "funnel_tutorial_countdown",
                                        "funnel_tutorial_playmove"};
    const auto funnel = velkor::testing::TutorialEvents(dir.path());
    ASSERT_GE(funnel.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(funnel.begin(), funnel.begin() + static_cast<std::ptrdiff_t>(want.size())), want);
    EXPECT_EQ(std::set<std::string>(funnel.begin(), funnel.end()).size(), funnel.size());
    EXPECT_EQ(funnel.back(), "funnel_tutorial_end");

    // Saved: the next start-up goes to the main menu, not the tutorial.
    PlayFixture again(GameMode::TeamSoccer, 7, false, dir.path());
    ASSERT_TRUE(again.started());
    auto scope = again.Scope();
    EXPECT_FALSE(UserManager::Instance()->NeedTutorial());
}

std::vector<engine::InputEvent> Tap(engine::Key key) {
    std::vector<engine::InputEvent> out(2);
    out[0].type = engine::InputEvent::Type::KeyDown;
    out[1].type = engine::InputEvent::Type::KeyUp;
    for (auto& e : out) e.key = key;
    return out;
}

std::vector<engine::InputEvent> Tap(engine::PadButton button) {
    std::vector<engine::InputEvent> out(2);
    out[0].type = engine::InputEvent::Type::PadButtonDown;
    out[1].type = engine::InputEvent::Type::PadButtonUp;
    for (auto& e : out) e.pad = 0, e.padButton = button;
    return out;
}

// Every way of playing reaches the skip as it reaches the other screens' buttons: the keys Tab to
// it, a controller's Start opens the match's menu (whose leave is the skip here) and the d-pad
// moves to it, the mouse opens that menu from the top bar. The menu holds the tutorial still, and
// the back key takes it away again; a skip from it lets the clock run on to the rewards.
TEST_P(TutorialFlow, EachWayOfPlayingReachesTheSkipThroughTheFocusOrTheMatchMenu) {
    const auto hands = GetParam();
    PlayFixture play(GameMode::Tutorial, 7, false, dir.path(), inputType());
    ASSERT_TRUE(play.started());
    TutorialPerson person(play, hands);
    ASSERT_TRUE(play.RunUntil(
        [] {
            auto* t = TutorialManager::Instance();
            return t && t->currentStep() == S::Welcome && t->stepMap.at(S::Welcome).interactable;
        },
        50 * 30));
    TutorialManager* t = nullptr;
    MatchMenu* menu = nullptr;
    engine::ui::UiRoot* ui = nullptr;
    {
        auto scope = play.Scope();
        t = TutorialManager::Instance();
        menu = t->gameManagerView->gameObject().GetComponentInChildren<MatchMenu>(true);
        ui = engine::ui::CurrentUi();
    }
    ASSERT_TRUE(menu && menu->leaveButton && menu->pauseButton && ui);
    EXPECT_EQ(menu->leaveButton->label().text(), "Skip tutorial");
    const auto back = hands == TutorialPerson::Hands::Controller ? Tap(engine::PadButton::Start) : Tap(engine::Key::Escape);
    auto openMenu = [&] {
        play.Frame(hands == TutorialPerson::Hands::Mouse ? person.PressOn(*menu->pauseButton) : back);
        play.Frame();
    };

    openMenu();
    {
        auto scope = play.Scope();
        EXPECT_TRUE(menu->open());
        EXPECT_EQ(engine::time().timeScale, 0.0f);
    }
    play.Frame(back);
    play.Frame();
    {
        auto scope = play.Scope();
        EXPECT_FALSE(menu->open());
        EXPECT_EQ(engine::time().timeScale, 1.0f);
        EXPECT_EQ(t->currentStep(), S::Welcome);
    }

    if (hands == TutorialPerson::Hands::Keyboard) {
        for (int tabs = 0; tabs < 8 && ui->focused() != t->skipButton.widget; ++tabs) play.Frame(Tap(engine::Key::Tab));
        ASSERT_EQ(ui->focused(), t->skipButton.widget);
        EXPECT_EQ(t->currentStep(), S::Welcome);  // reaching it is not pressing it
        play.Frame(Tap(engine::Key::Enter));
    } else {
        openMenu();
        if (hands == TutorialPerson::Hands::Controller) {
            for (int moves = 0; moves < 4 && ui->focused() != menu->leaveButton; ++moves) play.Frame(Tap(engine::PadButton::DpadDown));
            ASSERT_EQ(ui->focused(), menu->leaveButton);
        }
        play.Frame(person.PressOn(*menu->leaveButton));
    }
    ASSERT_TRUE(play.RunUntil([t] { return t->currentStep() == S::End; }, 10));
    auto scope = play.Scope();
    EXPECT_FALSE(menu->open());
    EXPECT_EQ(engine::time().timeScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Hands, TutorialFlow,
                         ::testing::Values(TutorialPerson::Hands::Mouse, TutorialPerson::Hands::Keyboard, TutorialPerson::Hands::Controller),
                         [](const auto& info) {
                             return info.param == TutorialPerson::Hands::Mouse      ? "Mouse"
                                    : info.param == TutorialPerson::Hands::Keyboard ? "Keyboard"
                                                                                    : "Controller";
                         });

}  // namespace
