// The match menu on the back key: the pause offline, leaving as a defeat, the knock-out's way out
// and a free-for-all that ends without the person.
#include "screens/match/match_menu.h"

#include "arbiter/game_arbiter.h"
#include "engine/scene/world.h"
#include "engine/ui/toggle.h"
#include "match/game_manager.h"
#include "match/state/fight_out.h"
#include "profile/user/user_manager.h"
#include "screens/dialogs/message_box.h"
#include "tests/engine/ui/ui_events.h"
#include "tests/support/play_fixture.h"
#include "tests/support/test_app.h"
#include "view/hud/game_ui.h"
#include "view/hud/team_score_ui.h"
#include "view/player/player_view.h"

#include <gtest/gtest.h>

namespace {

using namespace Velkor;
using velkor::testing::PlayFixture;

// Returns null when the current world holds no menu. The pointer belongs to the scene, so it must
// not be used after the fixture is gone.
MatchMenu* Menu(PlayFixture& play) {
    auto scope = play.Scope();
    const auto menus = engine::Application::Current().world().FindObjectsOfType<MatchMenu>();
    return menus.empty() ? nullptr : menus.front();
}

// Tolerates a missing view, so it can be polled from the first frame, before the match scene is
// up.
bool Playing(PlayFixture& play) {
    auto* view = play.view();
    return view && view->gameState() == GameState::Playing;
}

void Back(PlayFixture& play) { play.Frame({velkor::testing::KeyDown(engine::Key::Escape)}); }

// Samples the match clock, the application's time and the ball, runs 200 frames under the pause
// and expects the same values, then resumes and expects the clock to move again.
TEST(MatchMenu, OfflineThePauseStopsTheSimulationAndItsClock) {
    velkor::testing::TempDir dir;
    PlayFixture play(GameMode::DodgeBall, 7, true, dir.path());
    ASSERT_TRUE(play.started());
    // Limits are counted in frames at fifty to the second, so this allows a minute to reach play.
    ASSERT_TRUE(play.RunUntil([&] { return Playing(play); }, 50 * 60));
    // A condition that is never true simply runs the given number of frames, here one second of
    // play before the pause.
    play.RunUntil([] { return false; }, 50);
    play.Frame({velkor::testing::PadDown(engine::PadButton::Start)});
    auto* menu = Menu(play);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->open()) << "a controller's Start opens the menu";
    EXPECT_TRUE(menu->paused());
    auto* match = GameManager::Instance();
    const float clock = match->remainTime;
    const double gameTime = play.runtime().app().time().time;
    // Returns the position by value, so the sample taken before the pause does not move with the
    // ball record. A missing record reads as the origin.
    const auto ballNow = [] {
        auto ball = GameArbiter::Instance()->GetBallData();
        return ball ? ball->position : glm::vec3(0.0f);
    };
    const glm::vec3 ball = ballNow();
    play.RunUntil([] { return false; }, 200);
    EXPECT_FLOAT_EQ(match->remainTime, clock);
    EXPECT_EQ(play.runtime().app().time().time, gameTime);
    EXPECT_EQ(ballNow(), ball);

    Back(play);
    EXPECT_FALSE(menu->open()) << "the back key in the menu is Resume";
    EXPECT_FALSE(menu->paused());
    play.RunUntil([] { return false; }, 50);
    // Fifty frames are about a second, so asking for half a second leaves room for the menu to
    // close.
    EXPECT_LT(match->remainTime, clock - 0.5f);
}

// The rank counts from zero: the last-man case expects 3 where its question says 4th.
struct LeaveCase {
    GameMode mode;
    int rank;  // with every seat still flying
    const char* question;
};

class LeaveMatch : public ::testing::TestWithParam<LeaveCase> {};

// Goes through the whole way out: back key, Leave, the question, then yes. The result must be
// missing before the yes and present straight after it, and the match must be counted once, both
// in memory and after a restart.
TEST_P(LeaveMatch, IsADefeatAtTheSeatsRankSaidFirstAndEndsOnTheResult) {
    const LeaveCase c = GetParam();
    velkor::testing::TempDir dir;
    {
        // The inner block destroys this fixture before a second runtime opens the same directory,
        // so the later check reads what was saved.
        PlayFixture play(c.mode, 11, false, dir.path());
        ASSERT_TRUE(play.started());
        ASSERT_TRUE(play.RunUntil([&] { return Playing(play); }, 50 * 60));
        Back(play);
        auto* menu = Menu(play);
        ASSERT_TRUE(menu && menu->open());
        play.Click(menu->leaveButton);
        auto* box = MessageBox::Instance();
        ASSERT_TRUE(box->showing());
        EXPECT_EQ(box->message, c.question);
        auto* view = play.view();
        EXPECT_EQ(view->gameResult(), nullptr) << "nothing is applied before the yes";
        play.Click(box->okButton);
        ASSERT_NE(view->gameResult(), nullptr);
        EXPECT_EQ(view->gameResult()->type, GameResultType::Defeated);
        EXPECT_EQ(view->gameResult()->rank, c.rank);
        EXPECT_TRUE(view->gameUI->resultScreenShown);
        EXPECT_FALSE(menu->open());
        EXPECT_FALSE(menu->paused());
        // Another twenty seconds let the remaining pilots play on; a later finish must not add a
        // second game to the count below.
        play.RunUntil([] { return false; }, 50 * 20);  // what the match does after is not the person's
        auto scope = play.Scope();
        EXPECT_EQ(UserManager::Instance()->Stats()->totalGameStats->playCount, 1);
    }
    // A fresh runtime on the same data directory: a count of 0 would mean the defeat was not
    // saved, and 2 that it was applied twice.
    RuntimeOptions again;
    again.dataDir = dir.path();
    GameRuntime runtime(again);
    ASSERT_TRUE(runtime.RunStartUp());
    engine::Application::Scope scope(runtime.app());
    EXPECT_EQ(UserManager::Instance()->Stats()->totalGameStats->playCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, LeaveMatch,
                         ::testing::Values(LeaveCase{GameMode::LastManStanding, 3, "Leave the match?\nIt counts as a defeat: you place 4th."},
                                           LeaveCase{GameMode::TeamSoccer, 1, "Leave the match?\nIt counts as a defeat for you."}));

// Checks both layers: declining closes only the question, the menu behind it stays open, and
// Resume still works afterwards.
TEST(MatchMenu, StayingInTheLeaveQuestionGoesBackToTheMenuWithNothingApplied) {
    velkor::testing::TempDir dir;
    PlayFixture play(GameMode::TeamSoccer, 5, false, dir.path());
    ASSERT_TRUE(play.started());
    ASSERT_TRUE(play.RunUntil([&] { return Playing(play); }, 50 * 60));
    Back(play);
    auto* menu = Menu(play);
    play.Click(menu->leaveButton);
    ASSERT_TRUE(MessageBox::Instance()->showing());
    play.Frame({velkor::testing::KeyDown(engine::Key::Enter)});  // Stay has the focus
    EXPECT_FALSE(MessageBox::Instance()->showing());
    EXPECT_TRUE(menu->open());
    EXPECT_EQ(play.view()->gameResult(), nullptr);
    play.Click(menu->resumeButton);
    EXPECT_FALSE(menu->open());
}

TEST(MatchMenu, ThePointerOpensItFromTheTopBarAndResumes) {
    velkor::testing::TempDir dir;
    PlayFixture play(GameMode::LastManStanding, 5, false, dir.path());
    ASSERT_TRUE(play.started());
    ASSERT_TRUE(play.RunUntil([&] { return Playing(play); }, 50 * 60));
    // One more frame after play begins lets the interface catch up with the new state before the
    // button is read.
    play.Frame();
    auto* menu = Menu(play);
    ASSERT_TRUE(menu->pauseButton->active);
    play.Click(menu->pauseButton);
    EXPECT_TRUE(menu->open());
    EXPECT_TRUE(menu->paused());
    play.Frame();  // it eases in
    play.Click(menu->resumeButton);
    EXPECT_FALSE(menu->open());
    EXPECT_FALSE(menu->paused());
}

// The pause button keeps clear of the top bar in both orientations, in the mode whose scores are
// widest (the time sits between them).
TEST(MatchMenu, ThePauseButtonKeepsClearOfTheTopBarEitherWayUp) {
    // The screen size is given when the fixture is built, so each orientation plays a match of its
    // own; the trace names the size that failed.
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        velkor::testing::TempDir dir;
        PlayFixture play(GameMode::DodgeBall, 5, false, dir.path(), InputType::Mouse, nullptr, size);
        ASSERT_TRUE(play.started());
        ASSERT_TRUE(play.RunUntil([&] { return Playing(play); }, 50 * 60));
        play.Frame();
        auto* menu = Menu(play);
        ASSERT_TRUE(menu && menu->hud && menu->pauseButton->active);
        // The kill counter and the camera toggle are taken by their parents, so the whole box
        // around each is kept clear, not just the inner widget. The score parts are added one by
        // one.
        std::vector<engine::ui::Widget*> bar{menu->hud->killCounter->parent(), menu->hud->cameraToggle->parent()};
        for (const auto& part : menu->hud->dodgeBall->parts) bar.push_back(part.widget);
        const auto& pause = menu->pauseButton->computedRect();
        for (auto* w : bar) {
            // A hidden widget covers nothing on the screen, so its rectangle is left out.
            if (!w->ActiveInHierarchy()) continue;
            EXPECT_FALSE(pause.Overlaps(w->computedRect())) << w->name();
        }
    }
}

// The person's result arrives at the knock-out, while others still fly. The test follows the panel
// from there: shown, dismissed by Watch, brought back by the back key, and finally replaced by the
// result screen.
TEST(MatchMenu, AKnockedOutPersonIsOfferedLeaveAtOnceAndTheRestStillFinish) {
    velkor::testing::TempDir dir;
    PlayFixture play(GameMode::LastManStanding, 3, false, dir.path());
    ASSERT_TRUE(play.started());
    auto* view = play.view();
    ASSERT_TRUE(play.RunUntil([&] { return view->gameResult() != nullptr; }, 50 * 180)) << "an idle ship is shot down";
    auto* menu = Menu(play);
    // At least two ships must be left, or the match would already be over and there would be no
    // fight to watch.
    ASSERT_GT(view->AlivePlayers().size(), 1u);
    // Three frames is the whole allowance, which is what holds the offer to being immediate.
    EXPECT_TRUE(play.RunUntil([&] { return menu->knockedOut.shown; }, 3));
    play.Frame();  // it eases in
    play.Click(menu->watchButton);
    EXPECT_FALSE(menu->knockedOut.shown);
    EXPECT_FALSE(view->gameUI->gameOver.shown) << "nothing between the person and the fight";
    Back(play);
    EXPECT_TRUE(menu->knockedOut.shown) << "the back key offers the way out again";
    // Left to themselves the computer pilots still end the match, within the fight-out's time, and
    // the result screen follows.
    EXPECT_TRUE(play.RunUntil([&] { return view->AlivePlayers().size() <= 1; }, int(50 * (kFightOutSeconds + 5))));
    // Waited for separately from the last ship standing, since the result screen may follow the
    // end of the fight by up to ten seconds.
    EXPECT_TRUE(play.RunUntil([&] { return view->gameUI->resultScreenShown; }, 50 * 10));
    play.Frame();
    EXPECT_FALSE(menu->knockedOut.shown) << "the result screen has the way out now";
}

// Starts from the same mode and seed as the test above but takes the other choice. The result
// screen is checked with no further frames, so it has to appear within the key press itself.
TEST(MatchMenu, LeaveFromTheKnockOutGoesToTheResultAtOnce) {
    velkor::testing::TempDir dir;
    PlayFixture play(GameMode::LastManStanding, 3, false, dir.path());
    ASSERT_TRUE(play.started());
    auto* view = play.view();
    ASSERT_TRUE(play.RunUntil([&] { return view->gameResult() != nullptr; }, 50 * 180));
    auto* menu = Menu(play);
    ASSERT_TRUE(play.RunUntil([&] { return menu->knockedOut.shown; }, 3));
    play.Frame();                                                // it eases in
    play.Frame({velkor::testing::KeyDown(engine::Key::Enter)});  // Leave has the focus
    EXPECT_TRUE(view->gameUI->resultScreenShown);
}

}  // namespace
