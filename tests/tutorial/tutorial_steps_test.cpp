// The tutorial's edges in its real match scene: steps entered twice, the release rule, the slow
// motion of a threat in play, the skip, and a tutorial cut short.
#include "engine/scene_render/line_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "match/arena/goal.h"
#include "match/ball/ball.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "profile/user/user_manager.h"
#include "tests/support/play_fixture.h"
#include "tests/support/test_app.h"
#include "tests/tutorial/analytics_log.h"
#include "tests/tutorial/tutorial_person.h"
#include "tutorial/tutorial_guide_line.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_rules.h"
#include "tutorial/tutorial_step.h"
#include "tutorial/tutorial_target.h"
#include "view/match/game_manager_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace Velkor;
using velkor::testing::PlayFixture;
using velkor::testing::TutorialPerson;
using S = TutorialStep;

class TutorialSteps : public ::testing::Test {
protected:
    velkor::testing::TempDir dir;
    std::unique_ptr<PlayFixture> play;
    std::unique_ptr<TutorialPerson> person;

    void SetUp() override {
        play = std::make_unique<PlayFixture>(GameMode::Tutorial, 7, false, dir.path());
        ASSERT_TRUE(play->started());
        person = std::make_unique<TutorialPerson>(*play, TutorialPerson::Hands::Mouse);
    }
    TutorialManager& tutorial() { return *TutorialManager::Instance(); }
    // The person plays until `step` is up (its panel shown); false when it never came.
    bool PlayTo(S step, int maxFrames = 50 * 120) {
        for (int i = 0; i < maxFrames; ++i) {
            {
                auto scope = play->Scope();
                auto* t = TutorialManager::Instance();
                if (t && t->currentStep() == step && t->stepMap.at(step).interactable) return true;
            }
            play->Frame(person->Next());
        }
        return false;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) play->Frame();
    }
    long Entered(S step) {
        const auto& e = tutorial().enteredSteps();
        return std::count(e.begin(), e.end(), step);
    }
};

// Entering the step that is up changes nothing: no funnel line, no entry action, no fade.
TEST_F(TutorialSteps, EnteringTheCurrentStepAgainDoesNothing) {
    ASSERT_TRUE(PlayTo(S::Welcome2));
    auto scope = play->Scope();
    ASSERT_TRUE(tutorial().TimerPending(S::ShootMove));
    const auto entered = tutorial().enteredSteps();
    for (auto set : {+[](TutorialManager& t) { t.SetStep(S::Welcome2); }, +[](TutorialManager& t) { t.Welcome2(); },
                     +[](TutorialManager& t) { t.SetStepWithString("Welcome2"); }}) {
        set(tutorial());
        EXPECT_EQ(tutorial().currentStep(), S::Welcome2);
        EXPECT_EQ(tutorial().enteredSteps(), entered);
        EXPECT_TRUE(tutorial().stepMap.at(S::Welcome2).interactable);
        EXPECT_TRUE(tutorial().TimerPending(S::ShootMove));  // its timer still runs
    }
    // A step without a panel is not entered at all; an unknown name neither.
    tutorial().stepMap.erase(S::CollectScraps1);
    tutorial().CollectScraps1();
    tutorial().SetStepWithString("NoSuchStep");
    EXPECT_EQ(tutorial().currentStep(), S::Welcome2);
    EXPECT_EQ(tutorial().enteredSteps(), entered);
}

// Going to the step a timer leads to cancels that timer; the last steps cancel every one.
TEST_F(TutorialSteps, NamedTimersAreCancelledByTheirStep) {
    ASSERT_TRUE(PlayTo(S::Welcome2));
    auto scope = play->Scope();
    ASSERT_TRUE(tutorial().TimerPending(S::ShootMove));
    tutorial().ShootMove();
    EXPECT_FALSE(tutorial().TimerPending(S::ShootMove));
    EXPECT_EQ(Entered(S::ShootMove), 1);
}

// The release rule, asked by the person's pilot before each shot: the practice ship must be out, a
// shot within 10 degrees of it leaves as it is, a worse one leaves and starts the try-again step afresh.
TEST_F(TutorialSteps, TheReleaseRule) {
    ASSERT_TRUE(PlayTo(S::ShootCapture2));
    {
        auto scope = play->Scope();
        Player* me = GameManager::Instance()->userPlayer;
        ASSERT_EQ(me->playerState(), PlayerState::Shooting);
        ASSERT_FALSE(me->CanRelease());  // no practice ship yet
    }
    // Let go of the button with the ship not out: the ball stays with the pilot.
    {
        engine::InputEvent up;
        up.type = engine::InputEvent::Type::MouseUp;
        up.position = {900, 500};
        play->Frame({up});
        Frames(10);
        auto scope = play->Scope();
        EXPECT_EQ(GameManager::Instance()->userPlayer->playerState(), PlayerState::Shooting);
        EXPECT_EQ(GameManager::Instance()->ball->ballState, BallState::Captured);
    }
    ASSERT_TRUE(PlayTo(S::ShootRelease));
    auto scope = play->Scope();
    Player* me = GameManager::Instance()->userPlayer;
    // Taken at once with the mouse, before the capture panel was up, the ball is still held when
    // the practice ship comes out.
    ASSERT_EQ(me->playerState(), PlayerState::Shooting);
    ASSERT_EQ(GameManager::Instance()->ball->capturedByUid, me->uid);
    const glm::vec3 ball = GameManager::Instance()->ball->transform().position();
    const glm::vec3 ship = tutorial().enemyTarget->transform().position();
    const float onTarget = glm::degrees(std::atan2(ship.z - ball.z, ship.x - ball.x));
    auto aim = [&](float offDegrees) {
        const float a = glm::radians(onTarget + offDegrees);
        me->lastNoneZeroDirection = {std::cos(a), std::sin(a)};
    };
    struct Case {
        const char* name;
        S in;
        float off;
        bool allowed;
        S after;
        long tryAgainEntries;  // how often the try-again step has been entered by then
    };
    const std::vector<Case> cases = {
        {"a bad aim in ShootRelease: shot, try again", S::ShootRelease, 30.0f, true, S::ShootReleaseTryAgain, 1},
        {"another in the try-again step: entered afresh", S::ShootReleaseTryAgain, -25.0f, true, S::ShootReleaseTryAgain, 2},
        {"9 degrees off: shot, no try-again", S::ShootReleaseTryAgain, 9.0f, true, S::ShootReleaseTryAgain, 2},
        {"straight on from ShootRelease", S::ShootRelease, 0.0f, true, S::ShootRelease, 2},
        {"a bad aim in any other step is held", S::ShootCapture2, 30.0f, false, S::ShootCapture2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (tutorial().currentStep() != c.in) tutorial().SetStep(c.in);
        ASSERT_EQ(tutorial().currentStep(), c.in);
        tutorial().shootGuide.SetActive(true);
        aim(c.off);
        EXPECT_EQ(me->CanRelease(), c.allowed);
        EXPECT_EQ(tutorial().currentStep(), c.after);
        EXPECT_EQ(Entered(S::ShootReleaseTryAgain), c.tryAgainEntries);
        // A good aim clears the hint at the shoot stick.
        EXPECT_EQ(tutorial().shootGuide.shown, std::abs(c.off) >= 10.0f);
    }
}

// In the match, an enemy's shot that comes within the person's reach slows the game to a tenth
// until the person has the ball, it leaves reach, or it is captured again.
TEST_F(TutorialSteps, AThreatInPlaySlowsTheGameUntilItPasses) {
    ASSERT_TRUE(PlayTo(S::Play, 50 * 240));
    auto scope = play->Scope();
    GameManager* match = GameManager::Instance();
    Player* me = match->userPlayer;
    Ball* ball = match->ball;
    Player* rival = match->GetClosestEnemy(me);
    ASSERT_TRUE(rival);
    const float reach = me->captureRange();
    struct Case {
        const char* name;
        float distance;  // from the ship, in capture ranges
        BallState state;
        bool byRival;
        S step;
        float speed;
    };
    const std::vector<Case> cases = {
        {"the rival's shot out of reach", 3.0f, BallState::Normal, true, S::Play, 1.0f},
        {"the person's own shot in reach", 0.5f, BallState::Normal, false, S::Play, 1.0f},
        {"the rival's shot in reach", 0.5f, BallState::Normal, true, S::PlayWatchOut, 0.1f},
        {"still coming", 0.8f, BallState::Normal, true, S::PlayWatchOut, 0.1f},
        {"gone past", 3.0f, BallState::Normal, true, S::Play, 1.0f},
        {"in reach again", 0.5f, BallState::Normal, true, S::PlayWatchOut, 0.1f},
        {"the person caught it", 0.5f, BallState::Captured, false, S::Play, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        me->StopPlayer();
        ball->SetVelocity(glm::vec3(0.0f));
        ball->transform().SetPosition(me->bodyTransform().position() + glm::vec3(c.distance * reach, 0.0f, 0.0f));
        ball->ballState = c.state;
        ball->capturedByUid = c.byRival ? rival->uid : me->uid;
        rival->gameObject().SetActive(false);  // it must not take the ball meanwhile
        tutorial().Update();
        EXPECT_EQ(tutorial().currentStep(), c.step);
        EXPECT_NEAR(match->timeScale, c.speed, 1e-6f);
    }
}

// The skip button: every funnel step reported (each once in all), the skip event with the step it
// left, the property, then the end with the profile marked.
TEST_F(TutorialSteps, SkippingReportsTheWholeFunnelThenEnds) {
    ASSERT_TRUE(PlayTo(S::Welcome2));
    glm::vec2 at;
    {
        auto scope = play->Scope();
        auto* skip = dynamic_cast<engine::ui::Button*>(tutorial().stepMap.at(S::Welcome).widget->parent()->Find("skip"));
        ASSERT_TRUE(skip);
        at = skip->computedRect().center();
    }
    std::vector<engine::InputEvent> click(3);
    for (auto& e : click) e.position = at;
    click[0].type = engine::InputEvent::Type::MouseMove;
    click[1].type = engine::InputEvent::Type::MouseDown;
    click[2].type = engine::InputEvent::Type::MouseUp;
    play->Frame(click);
    {
        auto scope = play->Scope();
        EXPECT_EQ(tutorial().currentStep(), S::End);
        EXPECT_FALSE(UserManager::Instance()->NeedTutorial());
        EXPECT_FALSE(tutorial().skipButton.shown);
        EXPECT_FALSE(tutorial().skipButton.widget->active);
    }
    play.reset();
    const auto events = velkor::testing::TutorialEvents(dir.path());
    std::vector<std::string> want = {"funnel_tutorial_welcome", "funnel_tutorial_welcome2"};  // played before the skip
    for (S step : SkippedFunnelSteps())
        if (step != S::Welcome && step != S::Welcome2) want.push_back(TutorialFunnelEvent(step));
    want.push_back("event_tutorial_skip");
    want.push_back("funnel_tutorial_end");
    EXPECT_EQ(events, want);
    bool property = false;
    for (const auto& j : velkor::testing::AnalyticsLines(dir.path())) {
        if (j.value("kind", "") == "event" && j.value("name", "") == "event_tutorial_skip") {
            EXPECT_EQ(j["parameters"].value("step", ""), "welcome2");
        }
        if (j.value("kind", "") == "user_property" && j.value("name", "") == "tutorial_skip") property = j.value("value", "") == "true";
    }
    EXPECT_TRUE(property);
}

// A tutorial left half-way (the program killed) is played again on the next start, and has not paid.
TEST_F(TutorialSteps, ATutorialCutShortStartsAgainAndHasNotPaid) {
    std::size_t unlockable = 0;
    {
        auto scope = play->Scope();
        unlockable = UserManager::Instance()->UnlockableGameMode().size();
    }
    ASSERT_TRUE(PlayTo(S::ShootRelease));
    play.reset();  // no End: as if the program had been killed here
    PlayFixture again(GameMode::Tutorial, 7, false, dir.path());
    ASSERT_TRUE(again.started());
    auto scope = again.Scope();
    EXPECT_TRUE(UserManager::Instance()->NeedTutorial());
    EXPECT_EQ(UserManager::Instance()->UnlockableGameMode().size(), unlockable);
}

}  // namespace

namespace {

// The scraps lesson, which a scene binding may open: the scraps come out, the match plays, the
// line leads to the nearest scrap left; three collected and it is back to the ball.
TEST_F(TutorialSteps, TheScrapsLessonLeadsToEachScrapThenBackToTheBall) {
    ASSERT_TRUE(PlayTo(S::Welcome));
    {
        auto scope = play->Scope();
        tutorial().SetStepWithString("CollectScraps1");
        EXPECT_EQ(tutorial().currentStep(), S::CollectScraps1);
    }
    ASSERT_TRUE(PlayTo(S::CollectScraps2, 50 * 5));
    auto scope = play->Scope();
    EXPECT_TRUE(tutorial().scrapObject->activeInHierarchy());
    EXPECT_EQ(GameManager::Instance()->gameState(), GameState::Playing);
    EXPECT_TRUE(tutorial().moveGuide.shown);
    ASSERT_EQ(tutorial().scrapTargets.size(), 3u);
    const glm::vec3 ship = GameManager::Instance()->userPlayer->bodyTransform().position();
    // Nearest first; a reached one is never offered again; none once all are reached.
    std::vector<TutorialTarget*> byDistance;
    for (auto& t : tutorial().scrapTargets) byDistance.push_back(t.get());
    std::sort(byDistance.begin(), byDistance.end(), [&](auto* a, auto* b) {
        return glm::distance(a->transform().position(), ship) < glm::distance(b->transform().position(), ship);
    });
    EXPECT_TRUE(tutorial().tutorialTargetGuide->shown());
    EXPECT_NEAR(glm::distance(tutorial().tutorialTargetGuide->points().back(), byDistance[0]->transform().position()), 0.1f, 1e-3f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(tutorial().GetClosestScrap(), byDistance[static_cast<std::size_t>(i)]);
        EXPECT_EQ(tutorial().currentStep(), S::CollectScraps2);
        byDistance[static_cast<std::size_t>(i)]->Reach();
        byDistance[static_cast<std::size_t>(i)]->Reach();  // once only
        EXPECT_EQ(tutorial().totalCollectedScraps, i + 1);
    }
    EXPECT_EQ(tutorial().GetClosestScrap(), nullptr);
    EXPECT_EQ(tutorial().currentStep(), S::ScrapCollected);
    EXPECT_TRUE(tutorial().TimerPending(S::ShootMove) || !tutorial().stepMap.at(S::ScrapCollected).interactable);
}

// A collected scrap's bolts fly into the ship and go, rather than vanishing where they lay.
TEST_F(TutorialSteps, ACollectedScrapsBoltsFlyIntoTheShip) {
    ASSERT_TRUE(PlayTo(S::Welcome));
    {
        auto scope = play->Scope();
        tutorial().SetStepWithString("CollectScraps1");
    }
    ASSERT_TRUE(PlayTo(S::CollectScraps2, 50 * 5));
    engine::Ref<TutorialScraps> scrap;
    glm::vec3 ship{0.0f}, start{0.0f};
    {
        auto scope = play->Scope();
        auto* target = tutorial().scrapTargets.front().get();
        scrap = engine::Ref<TutorialScraps>(target->gameObject().GetComponent<TutorialScraps>());
        ASSERT_TRUE(scrap && scrap->boltParent);
        ship = GameManager::Instance()->userPlayer->bodyTransform().position();
        start = scrap->boltParent->transform().position();
        target->Reach();
        EXPECT_TRUE(scrap->boltParent->activeSelf()) << "still there as they start off";
    }
    Frames(15);  // half the flight
    {
        auto scope = play->Scope();
        ASSERT_TRUE(scrap);
        const glm::vec3 now = scrap->boltParent->transform().position();
        EXPECT_LT(glm::distance(now, ship), glm::distance(start, ship));
        EXPECT_GT(scrap->flight, 0.3f);
        EXPECT_TRUE(scrap->boltParent->activeSelf());
    }
    Frames(20);  // in the ship, before the pick-up itself goes
    auto scope = play->Scope();
    ASSERT_TRUE(scrap);
    EXPECT_EQ(scrap->flight, 1.0f);
    EXPECT_FALSE(scrap->boltParent->activeSelf());
}

// A scrap only counts in its own step.
TEST_F(TutorialSteps, AScrapOrAShipOutsideItsStepCountsNothing) {
    ASSERT_TRUE(PlayTo(S::Welcome2));
    auto scope = play->Scope();
    tutorial().IncCollectedScraps();
    tutorial().IncDestroyedShip();
    EXPECT_EQ(tutorial().totalCollectedScraps, 0);
    EXPECT_EQ(tutorial().totalDestroyedShips, 0);
    EXPECT_EQ(tutorial().currentStep(), S::Welcome2);
}

// Three more ships after the first: the shooting rules are the match's again, and the third
// ship destroyed in all is the end of the lesson.
TEST_F(TutorialSteps, MorePracticeShipsCountToThreeInAll) {
    ASSERT_TRUE(PlayTo(S::ShootRelease));
    {
        auto scope = play->Scope();
        tutorial().IncDestroyedShip();  // the first ship, from the release step
        ASSERT_EQ(tutorial().currentStep(), S::Ready);
        tutorial().SetStepWithString("ShootEnemy2");
        ASSERT_EQ(tutorial().currentStep(), S::ShootEnemy2);
    }
    Frames(40);  // its panel up
    auto scope = play->Scope();
    Player* me = GameManager::Instance()->userPlayer;
    EXPECT_TRUE(tutorial().enemyObject2->activeInHierarchy());
    EXPECT_FALSE(me->customShootingTime.has_value());
    EXPECT_TRUE(me->CanRelease());
    std::vector<TutorialTarget*> targets;
    for (engine::Transform* ship : tutorial().enemyObject2->transform().children())
        targets.push_back(ship->gameObject().GetComponentInChildren<TutorialTarget>(true));
    ASSERT_EQ(targets.size(), 3u);
    targets[0]->Reach();
    EXPECT_EQ(tutorial().totalDestroyedShips, 2);
    EXPECT_EQ(tutorial().currentStep(), S::ShootEnemy2);
    targets[1]->Reach();
    EXPECT_EQ(tutorial().totalDestroyedShips, 3);
    EXPECT_EQ(tutorial().currentStep(), S::Ready);
}

// The name step hands over to the name dialog and goes on when it closes; every timer stops first.
TEST_F(TutorialSteps, TheNameStepWaitsForTheDialog) {
    ASSERT_TRUE(PlayTo(S::Welcome2));
    std::function<void()> close;
    {
        auto scope = play->Scope();
        tutorial().askName = [&](std::function<void()> closed) { close = std::move(closed); };
        ASSERT_TRUE(tutorial().TimerPending(S::ShootMove));
        tutorial().SetStep(S::AskName);
        EXPECT_FALSE(tutorial().TimerPending(S::ShootMove));
    }
    ASSERT_TRUE(PlayTo(S::AskName));
    ASSERT_TRUE(close);
    {
        auto scope = play->Scope();
        for (Player* p : GameManager::Instance()->GetEnemies(GameManager::Instance()->userPlayer)) EXPECT_FALSE(p->gameObject().activeSelf());
        EXPECT_EQ(tutorial().currentStep(), S::AskName);
        close();
        EXPECT_EQ(tutorial().currentStep(), S::Completed);
    }
    ASSERT_TRUE(PlayTo(S::Completed));
    EXPECT_TRUE(PlayTo(S::End, 50 * 6));  // five seconds later
}

}  // namespace

namespace {

// A practice shot that rebounds into a goal scores nothing, on either side of the match: no goal
// event, no banner, the board at 0-0, and the ball back in the middle, still in play.
TEST_F(TutorialSteps, ALessonShotIntoAGoalScoresNothing) {
    ASSERT_TRUE(PlayTo(S::ShootRelease));
    auto scope = play->Scope();
    auto* game = GameManager::Instance();
    ASSERT_TRUE(game->blueGoal && game->redGoal);
    Ball* ball = game->ball;
    for (Goal* goal : {game->blueGoal, game->redGoal}) {
        ball->Reset();
        ball->capturedByUid = game->userPlayer->uid;  // the person shot last
        ball->transform().SetLocalPosition(goal->transform().position());
        game->OnBallHitGoal(goal);
        EXPECT_EQ(ball->ballState, BallState::Normal);
        EXPECT_LT(glm::distance(ball->transform().position(), ball->initialPos), 1e-3f);
    }
    Frames(10);
    const auto* view = tutorial().gameManagerView;
    EXPECT_EQ(game->teamBlueScore + game->teamRedScore, 0);
    EXPECT_EQ(view->teamBlueScore + view->teamRedScore, 0);
    EXPECT_EQ(game->gameState(), GameState::Playing);
    EXPECT_EQ(game->userPlayer->stats->goal, 0);
    for (const auto& e : view->room()->gameEvents) EXPECT_NE(e->type, GameEventType::Goal);
}

// The guide line's dashes flow from the ship to the target: the offset falls with game time and
// the drawn dashes follow it.
TEST_F(TutorialSteps, TheGuideLinesDashesFlowTowardsTheTarget) {
    ASSERT_TRUE(PlayTo(S::ShootMove));
    auto edge = [this] {
        // Distance from the source of the first start of a dash after the line's start.
        auto scope = play->Scope();
        const auto* line = tutorial().tutorialTargetGuide->lineRenderer;
        const auto& at = line->positions;
        for (std::size_t i = 1; i < at.size(); ++i)
            if (line->pointColors[i].a > line->pointColors[i - 1].a) return glm::distance(at[i], at.front());
        return -1.0f;
    };
    float offset = 0.0f;
    {
        auto scope = play->Scope();
        auto* guide = tutorial().tutorialTargetGuide;
        ASSERT_TRUE(guide->shown());
        ASSERT_NE(guide->lineRenderer, nullptr);
        ASSERT_EQ(guide->lineRenderer->pointColors.size(), guide->lineRenderer->positions.size());
        ASSERT_GT(guide->lineRenderer->positions.size(), 8u);
        offset = guide->textureOffset.x;
    }
    const float before = edge();
    ASSERT_GT(before, 0.0f);
    Frames(10);  // 0.2 s: a tenth of a period
    const float after = edge();
    auto scope = play->Scope();
    EXPECT_NEAR(tutorial().tutorialTargetGuide->textureOffset.x, offset - 0.2f, 1e-3f);
    // The dash starts move 0.2 periods = 0.4 units along, give or take one drawn sample (a new
    // dash may have come in at the source: the shift is counted a period round).
    const float moved = std::fmod(after - before + kGuideDashPeriod, kGuideDashPeriod);
    EXPECT_NEAR(moved, 0.2f * kGuideDashPeriod, TutorialTargetGuideLine::kDashSample + 1e-3f);
}

}  // namespace
