// The in-match HUD as the match view drives it: waiting, count-down, controls, the result and the
// hand-over to the result screen.
#include "arbiter/local/game_arbiter_local.h"
#include "engine/log/log.h"
#include "engine/task/task.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "profile/trophy/trophy_settings.h"
#include "profile/user/user_manager.h"
#include "tests/view/hud_fixture.h"
#include "view/camera/camera_follow.h"
#include "view/camera/camera_toggle.h"
#include "view/hud/team_score_ui.h"
#include "view/player/player_head_ui.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Velkor::GameMode;
using Velkor::InputType;
using Velkor::Team;

// Drives a HUD through its own calls and checks two layers each time: the state it keeps, such as
// `shown` and `text`, and the widgets that carry that state to the screen. A test that needs
// pilots seats them first, then calls Build for the mode and Settle before it reads the views. The
// later fixtures in the same file add a recorded result callback and an arbiter whose reply is
// held back, so that a test decides when an outcome arrives.
class HudFlow : public velkor::testing::HudTest {};

TEST_F(HudFlow, TheCountDownShowsEachStepOnceWithItsOwnSoundAndOnlyWhileItsPanelShows) {
    Build(GameMode::TeamSoccer);
    ASSERT_TRUE(hud->start.shown);
    EXPECT_FALSE(hud->readyCountDownBacking->active);  // no empty disc before the first number
    struct Step {
        int n;
        const char* text;
        const char* clip;
        float seconds;
    };
    // `seconds` is checked against both the length and the strength of the vibration: the steps 3,
    // 2 and 1 expect 0.1 for each, and the start expects 0.3 for each. The number 0 is never shown
    // as a digit, since it stands for "Start!".
    const Step steps[] = {{3, "3", "Common_countStart03", 0.1f},
                          {2, "2", "Common_countStart02_01", 0.1f},
                          {1, "1", "Common_countStart01", 0.1f},
                          {0, "Start!", "SFX_CountDown", 0.3f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.n);
        // Both recorders are emptied for each step, so a size of 1 below counts this step alone.
        // Left as they were, the second step would already find two clips.
        sound.played.clear();
        vibrations.clear();
        hud->SetReadyCountDown(s.n);
        EXPECT_EQ(hud->readyCountDownText.text, s.text);
        EXPECT_EQ(hud->readyCountDownText.widget->text(), s.text);
        EXPECT_TRUE(hud->readyCountDownBacking->active);
        ASSERT_EQ(sound.played.size(), 1u);
        EXPECT_EQ(sound.played[0], s.clip);
        ASSERT_EQ(vibrations.size(), 1u);
        EXPECT_FLOAT_EQ(vibrations[0].seconds, s.seconds);
        EXPECT_FLOAT_EQ(vibrations[0].intensity, s.seconds);
    }
    hud->OnStart();
    EXPECT_FALSE(hud->start.shown);
    EXPECT_FALSE(hud->start.widget->active);
    sound.played.clear();
    // With the panel closed by OnStart the call is dropped: no clip plays, and the text stays at
    // the last step's "Start!" instead of turning into 3.
    hud->SetReadyCountDown(3);
    EXPECT_TRUE(sound.played.empty());
    EXPECT_EQ(hud->readyCountDownText.text, "Start!");
    // A reset brings the panel back for the next count-down, without the last "Start!".
    hud->Reset();
    EXPECT_EQ(hud->readyCountDownText.text, "");
    EXPECT_FALSE(hud->readyCountDownBacking->active);
    // That the 2 is taken shows the panel accepts numbers again, and that a count-down need not
    // begin at 3.
    hud->SetReadyCountDown(2);
    EXPECT_EQ(hud->readyCountDownText.text, "2");
}

TEST_F(HudFlow, FoundPlayersShowInGreenOutOfThePlacesAndAFullRoomClosesThePanel) {
    Build(GameMode::TeamSoccer);
    hud->ShowWaitingPlayers();
    struct Case {
        int count, max;
        const char* text;
        bool open;
    };
    // The rows share one panel, and the row that closes it comes last. Its count is above the
    // places on purpose: 5 found for 4 places must read 4/4, so the number is capped at the
    // maximum.
    const Case cases[] = {{1, 4, "<color=#49FF32>1</color>/4", true},
                          {3, 4, "<color=#49FF32>3</color>/4", true},
                          {5, 4, "<color=#49FF32>4</color>/4", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        hud->UpdateFoundPlayers(c.count, c.max);
        EXPECT_EQ(hud->playersFoundText.text, c.text);
        EXPECT_EQ(hud->waitingPlayers.shown, c.open);
        EXPECT_EQ(hud->waitingPlayers.widget->active, c.open);
    }
    // As drawn, the found number is green and the places are the panel's text colour.
    hud->ShowWaitingPlayers();
    hud->UpdateFoundPlayers(3, 4);
    ui.Update(0.5f);  // eased in
    engine::Canvas canvas;
    ui.Draw(canvas);
    const auto& glyphs = hud->playersFoundText.widget->block().glyphs;
    // The colour tags must leave no glyphs of their own: "3/4" is three glyphs, with the found
    // number at index 0 and the places at index 2. The green's red part, 0x49, is 73, so about
    // 0.286 of full.
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_NEAR(glyphs[0].color.r, 0x49 / 255.0f, 0.01f);
    EXPECT_NEAR(glyphs[0].color.g, 1.0f, 0.01f);
    EXPECT_NEAR(glyphs[2].color.r, engine::ui::style::kText.r, 0.01f);
}

TEST_F(HudFlow, TheSticksShowOnlyForTheVirtualJoystickAndGoAtTheResult) {
    for (InputType input : {InputType::Mouse, InputType::VirtualJoystick}) {
        SCOPED_TRACE(static_cast<int>(input));
        Build(GameMode::TeamSoccer, input);
        EXPECT_FALSE(controllers->active);  // hidden until play begins
        hud->OnStart();
        const bool sticks = input == InputType::VirtualJoystick;
        EXPECT_EQ(hud->controllers.shown, sticks);
        EXPECT_EQ(controllers->active, sticks);
        // An empty result with no reward is enough, as only the hiding of the sticks is checked.
        // For the mouse they were never up, so there they simply have to stay hidden.
        hud->OnResult(std::make_shared<Velkor::GameResult>(), {}, {});
        EXPECT_FALSE(controllers->active);
        // Each pass builds its own HUD. The layer is destroyed, a frame is run and the pointer is
        // cleared so that the second pass starts without the first one's HUD.
        engine::Destroy(layerObject);
        Frames(1);
        layerObject = nullptr;
    }
}

// The kill counter counts bolts: the person's kills times the bolts a kill is worth.
TEST_F(HudFlow, TheKillCounterShowsThePersonsKillsInBolts) {
    auto me = Seat("me", Team::Blue, {0, 0, 0});
    Seat("enemy", Team::Red, {10, 0, 0});
    Build(GameMode::TeamSoccer);
    Settle();
    me->dynamic->stats = std::make_shared<Velkor::PlayerInGameStats>();
    me->dynamic->stats->kill = 2;
    hud->UpdateScore();
    // The expected text is worked out from the same constant that gives a kill its worth, so a
    // change to that default does not break the test. A plain "2" would mean that kills are shown
    // instead of bolts.
    EXPECT_EQ(hud->killCount.text, std::to_string(2 * Velkor::TrophySystemSettings::kDefaultKillBoltCount));
    EXPECT_EQ(hud->killCount.widget->text(), hud->killCount.text);
}

TEST_F(HudFlow, HeadLabelsGoToThePersonsGroupOrTheOthersAndThePersonsDrawOnTop) {
    Seat("me", Team::Blue, {0, 0, 0});
    Seat("enemy", Team::Red, {10, 0, 0});
    Build(GameMode::TeamSoccer);
    Settle();
    // The match view made each pilot's label and handed it over at set-up.
    ASSERT_EQ(hud->userPlayerUIParent.size(), 1u);
    ASSERT_EQ(hud->otherPlayerUIParent.size(), 1u);
    // The list sizes are asserted above, not just expected, because taking the first element of an
    // empty list is undefined.
    auto* mine = hud->userPlayerUIParent[0];
    auto* theirs = hud->otherPlayerUIParent[0];
    EXPECT_EQ(mine->followPlayer(), View("me"));
    EXPECT_EQ(theirs->followPlayer(), View("enemy"));
    EXPECT_GT(mine->order, theirs->order);
}

TEST_F(HudFlow, TheCameraToggleFollowsTheProfileSwitchesTheCameraAndKeepsThePersonsChoice) {
    Build(GameMode::TeamSoccer);
    Settle();
    ASSERT_NE(hud->cameraSwitch, nullptr);
    auto* follow = host->cameraObject->GetComponent<Velkor::CameraFollow>();
    hud->OnSetUp();  // no profile here: the follow camera, as a new profile has it
    EXPECT_TRUE(hud->cameraToggle->isOn());
    EXPECT_TRUE(follow->enabled());

    auto* users = engine::GameObject::Create("Users")->AddComponent<Velkor::UserManager>();
    Velkor::UserManager::SetInstance(users);
    users->UserSettings()->dynamicCamera = false;
    // The profile is read in OnSetUp, so it runs a second time now that there is one. The stored
    // false has to reach both the toggle and the follow camera, which the first run left on.
    hud->OnSetUp();
    EXPECT_FALSE(hud->cameraToggle->isOn());
    EXPECT_FALSE(follow->enabled());
    engine::LogCapture log;  // the save has no cloud to go to here
    // One click has to move four things together: the toggle, the HUD's own flag, the follow
    // component and the stored setting. The last of them is what a later OnSetUp would read.
    Click(*hud->cameraToggle);
    EXPECT_TRUE(hud->cameraToggle->isOn());
    EXPECT_TRUE(hud->dynamicCamera);
    EXPECT_TRUE(follow->enabled());
    EXPECT_TRUE(users->UserSettings()->dynamicCamera);
    Click(*hud->cameraToggle);
    EXPECT_FALSE(follow->enabled());
    EXPECT_TRUE(hud->cameraSwitch->flying());  // back to the overview
    EXPECT_FALSE(users->UserSettings()->dynamicCamera);
}

// The result: banners at once, then the result screen once the match is decided for this device.
class HudResult : public velkor::testing::HudTest {
protected:
    // Takes a match to its result. Pilots have to be seated before the call, since the match is
    // built and settled in here. The callback is installed before OnResult so that no hand-over
    // can be missed, and the two trophy numbers differ so that mixing up the reward and the old
    // data would show.
    void Finish(GameMode mode, Velkor::GameResultType type) {
        Build(mode);
        Settle();
        // Copies the values out of the references, so the entries can be read after the call has
        // returned.
        hud->showResult = [this](const Velkor::GameResult& r, const Velkor::GameRewardResult& reward, const Velkor::UserCharacterData& old) {
            shown.push_back({r.type, reward.trophy, old.trophy});
        };
        auto result = std::make_shared<Velkor::GameResult>();
        result->type = type;
        Velkor::GameRewardResult reward;
        reward.trophy = 7;
        Velkor::UserCharacterData old;
        old.trophy = 40;
        hud->OnResult(result, reward, old);
    }
    struct Shown {
        Velkor::GameResultType type;
        int trophy, oldTrophy;
    };
    std::vector<Shown> shown;
};

TEST_F(HudResult, InATeamModeTheResultScreenOpensTwoSecondsAfterTheFirstCheckEvenInSlowMotion) {
    Seat("me", Team::Blue, {0, 0, 0});
    Seat("enemy", Team::Red, {10, 0, 0});
    Finish(GameMode::TeamSoccer, Velkor::GameResultType::Win);
    hud->ShowGoalUI(Team::Blue);  // the winning goal
    EXPECT_TRUE(hud->win.shown);
    EXPECT_FALSE(hud->gameOver.shown);
    EXPECT_TRUE(hud->result.shown);
    EXPECT_FALSE(hud->start.shown);
    // The wait has to run on unscaled time. The first check comes after one second and the screen
    // two seconds later, so nothing is open at 2.9 and it is at 3.1. At a scale of 0.1 those 3.1
    // seconds are only about 0.31 of play, which would be far too short.
    app.time().timeScale = 0.1f;  // the slow motion after the last goal
    Seconds(2.9f);
    EXPECT_TRUE(shown.empty());
    Seconds(0.2f);
    ASSERT_EQ(shown.size(), 1u);
    // Under the result screen no banner of the match is left to show through it.
    EXPECT_FALSE(hud->win.shown);
    EXPECT_FALSE(hud->teamSoccer->blueGoal.shown || hud->teamSoccer->redGoal.shown);
    EXPECT_EQ(shown[0].type, Velkor::GameResultType::Win);
    EXPECT_EQ(shown[0].trophy, 7);
    EXPECT_EQ(shown[0].oldTrophy, 40);
    EXPECT_FALSE(hud->resultCheckRunning());
    Seconds(5.0f);
    EXPECT_EQ(shown.size(), 1u);  // once: the checks stopped with it
}

TEST_F(HudResult, InLastManStandingADefeatedPilotWatchesUntilOnePilotIsLeft) {
    auto me = Seat("me", Team::None, {0, 0, 0});
    auto a = Seat("a", Team::None, {10, 0, 0});
    Seat("b", Team::None, {-10, 0, 0});
    me->dynamic->playerState = Velkor::PlayerState::Die;
    Finish(GameMode::LastManStanding, Velkor::GameResultType::Defeated);
    EXPECT_TRUE(hud->gameOver.shown);
    EXPECT_FALSE(hud->win.shown);
    // Two pilots, a and b, are still alive, so the check keeps repeating. Six seconds is twice
    // what a decided match needs to open the screen.
    Seconds(6.0f);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(hud->resultCheckRunning());
    a->dynamic->playerState = Velkor::PlayerState::Die;
    Seconds(1.1f);  // the next check sees one pilot left
    EXPECT_TRUE(shown.empty());
    // The two-second delay counts from the check that found the match decided, not from the defeat
    // itself: nothing is open 1.1 seconds after the pilot's death, and the screen is there at 3.1.
    Seconds(2.0f);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(HudResult, WithNoResultScreenTheSummaryShowsWhatWasEarnedAndItsButtonsWork) {
    Seat("me", Team::Blue, {0, 0, 0});
    Finish(GameMode::TeamSoccer, Velkor::GameResultType::Defeated);
    // Finish installs a callback, so it is taken away again here. Without one, OnClickExit falls
    // back to the HUD's own summary.
    hud->showResult = nullptr;
    int again = 0, quit = 0;
    hud->onPlayAgain = [&] { ++again; };
    hud->onQuit = [&] { ++quit; };
    // Only these three fields are filled in by hand. The trophy of 7 is still there from OnResult,
    // and the two kinds of bolt are added into one figure: 10 + 5 reads "+15".
    hud->reward.star = 1;
    hud->reward.killBolt = 10;
    hud->reward.rankUpBolt = 5;
    hud->OnClickExit();
    ui.Update(0.5f);  // eased in
    EXPECT_TRUE(hud->summary.shown);
    EXPECT_FALSE(hud->gameOver.shown);
    EXPECT_EQ(hud->summaryTitle.text, "Defeat");
    EXPECT_EQ(hud->summaryTitle.widget->style.color, engine::ui::style::kDanger);
    EXPECT_EQ(hud->summaryTrophy.text, "+7");
    EXPECT_EQ(hud->summaryStar.text, "+1");
    EXPECT_EQ(hud->summaryBolt.text, "+15");
    ui.Layout();
    // The focus rests on "Play again": Enter, Space or the pad's south button take it.
    EXPECT_EQ(ui.focused(), hud->playAgainButton);
    engine::InputEvent keys[3];
    keys[0].type = keys[1].type = engine::InputEvent::Type::KeyDown;
    keys[0].key = engine::Key::Enter;
    keys[1].key = engine::Key::Space;
    keys[2].type = engine::InputEvent::Type::PadButtonDown;
    keys[2].padButton = engine::PadButton::South;
    // Each event has to be reported as handled and to run the action, which brings `again` to 3.
    for (const auto& key : keys) EXPECT_TRUE(ui.HandleEvent(key));
    EXPECT_EQ(again, 3);
    Click(*hud->quitButton);
    EXPECT_EQ(quit, 1);
}

// An arbiter whose answer to the cancel the test gives.
class CancelArbiter : public Velkor::GameArbiterLocal {
public:
    // Returns a task that stays open until the test settles `answer` with a result or an
    // exception. `asked` counts the requests, which tells a press that got through from one that
    // was ignored.
    engine::Task<bool> CancelWaiting() override {
        ++asked;
        return answer.GetTask();
    }
    engine::CompletionSource<bool> answer;
    int asked = 0;
};

class HudCancel : public velkor::testing::HudTest {
protected:
    // The arbiter is made the instance before Build, so the HUD finds this one when it asks for a
    // cancel. The waiting panel is then opened, eased in and laid out, so each test starts with
    // its button ready to be pressed.
    HudCancel() {
        arbiter = engine::GameObject::Create("Arbiter")->AddComponent<CancelArbiter>();
        Velkor::GameArbiter::SetInstance(arbiter);
        Build(GameMode::TeamSoccer);
        Settle();
        hud->ShowWaitingPlayers();
        hud->UpdateFoundPlayers(1, 4);
        ui.Update(0.5f);  // eased in
        ui.Layout();
    }
    CancelArbiter* arbiter = nullptr;
};

TEST_F(HudCancel, AFailedCancelLeavesThePlayerWaitingWithTheButtonUsable) {
    Click(*hud->waitingPlayersButton);
    EXPECT_EQ(arbiter->asked, 1);
    EXPECT_FALSE(hud->waitingPlayersButtonUsable);
    EXPECT_FALSE(hud->waitingPlayersButton->interactable);
    Click(*hud->waitingPlayersButton);  // a second press while the first is on its way does nothing
    EXPECT_EQ(arbiter->asked, 1);
    // No frame is run between the answer and the checks, so the HUD has to carry on within
    // SetResult itself.
    arbiter->answer.SetResult(false);
    EXPECT_TRUE(hud->waitingPlayersButtonUsable);
    EXPECT_TRUE(hud->waitingPlayersButton->interactable);
    EXPECT_TRUE(hud->waitingPlayers.shown);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(HudCancel, ACancelThatFailsWithAnErrorIsLoggedAndTheButtonComesBack) {
    engine::LogCapture log;
    // Called directly instead of through a click, because the test needs the task to see how it
    // ends.
    auto task = hud->OnClickCancelWaiting();
    arbiter->answer.SetException(std::make_exception_ptr(std::runtime_error("the room is gone")));
    EXPECT_TRUE(task.IsCompleted());
    // The error must be caught inside the method: the task completes normally, and the log is
    // where the failure shows.
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_TRUE(hud->waitingPlayersButtonUsable);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameUI:OnClickCancelWaiting] the room is gone"));
    EXPECT_TRUE(loaded.empty());
}

TEST_F(HudCancel, ASuccessfulCancelGoesBackToTheMainMenu) {
    Click(*hud->waitingPlayersButton);
    arbiter->answer.SetResult(true);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], "NewMainMenu");
}

TEST_F(HudCancel, AnAnswerAfterTheHudIsGoneTouchesNothing) {
    auto task = hud->OnClickCancelWaiting();
    engine::Destroy(layerObject);
    layerObject = nullptr;
    Frames(1);
    // The answer is a yes, which would load the main menu if the HUD were still there. The method
    // has to notice after its wait that the HUD is gone, finish its task and load nothing.
    arbiter->answer.SetResult(true);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(loaded.empty());
}

}  // namespace
