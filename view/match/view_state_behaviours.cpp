/*
 * Drives the match view through its game states: how each one reacts when entered, every frame, on
 * leaving, and when a pilot dies, a pilot shoots or the ball hits a goal. `MakeViewBehaviour`
 * picks the object for a state, and that object works on the shared `GameManagerView`, changing
 * its scores, clocks and state and telling its UI if there is one. Initializing, Finding and
 * Playing move the match on themselves through `SetGameState`; the other states make no such call
 * and last until the state is set from elsewhere. A goal passes from Playing to Goal through
 * `lastGoalTeamId`, which must be set before the change.
 */
#include "view/match/view_state_behaviours.h"

#include "arbiter/game_arbiter.h"
#include "core/analytics/analytics.h"
#include "engine/log/log.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "rules/results/game_reward_system.h"
#include "view/ball/ball_view.h"
#include "view/hud/game_ui.h"
#include "view/match/game_manager_view.h"
#include "view/match/match_analytics.h"
#include "view/player/player_view.h"

#include <cmath>

namespace Velkor {
namespace {

// Gives 0 when no mode is set. Callers take that as "total not known" and leave the player count
// on screen alone.
int SeatCount(const GameManagerView& game) {
    const auto s = game.currentModeSetting();
    return s ? s->PlayerCount() : 0;
}

// Asks `startUpFinished` again every frame until it says yes. An unset callback counts as not
// finished, so the view then stays in this state.
class InitializingBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    void OnUpdate() override {
        if (game->startUpFinished && game->startUpFinished()) game->SetGameState(GameState::Finding);
    }
};

class FindingBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    // Finding does all its work on entry and passes straight on. The state change comes last, so
    // the waiting screen and a first count of 1 (this person) are up before Waiting starts to
    // refresh the numbers from the room.
    void OnEnter(GameState) override {
        const auto s = game->currentModeSetting();
        if (game->gameUI && game->currentMode() != GameMode::Tutorial) game->gameUI->ShowWaitingPlayers();
        if (game->gameUI && SeatCount(*game) > 0) game->gameUI->UpdateFoundPlayers(1, SeatCount(*game));
        if (s) Analytics::SetCurrentScreen("screen_" + ModeKey(s->displayName));
        game->SetGameState(GameState::Waiting);
    }
};

class WaitingBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    // Without the mode's seats there is nothing to count the players against.
    void OnUpdate() override {
        if (game->gameUI && game->room() && SeatCount(*game) > 0)
            game->gameUI->UpdateFoundPlayers(static_cast<int>(game->room()->players.size()), SeatCount(*game));
    }
    // Leaves the count full whatever the last frame showed: with six seats, 5 of 6 becomes 6 of 6
    // even if the state changes before an update has counted the last player.
    void OnExit(GameState) override {
        if (game->gameUI && SeatCount(*game) > 0) game->gameUI->UpdateFoundPlayers(SeatCount(*game), SeatCount(*game));
    }
};

class ReadyBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    void OnEnter(GameState) override {
        game->SetUpMatch();
        game->StartIntro();
    }
};

// A state that counts down before play: it shows 3, 2, 1 and 0, each once.
class CountingDownBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    // The last number handled, so a number goes to the UI only when it changes. It starts equal to
    // `initialCountDown`, which keeps the 4 of the first second off the screen: at 0.5 s n is 4 -
    // 0 = 4 and nothing happens, at 1.3 s n is 4 - 1 = 3 and is shown.
    int countDown = 4;
    int initialCountDown = 4;
    void OnEnter(GameState) override { countDown = initialCountDown; }
    void OnUpdate() override {
        if (elapsedTime > static_cast<float>(initialCountDown)) return;
        const int n = initialCountDown - static_cast<int>(std::trunc(elapsedTime));
        if (n == countDown) return;
        countDown = n;
        if (game->gameUI) game->gameUI->SetReadyCountDown(n);
    }
};

class CountDownBehaviour : public CountingDownBehaviour {
public:
    using CountingDownBehaviour::CountingDownBehaviour;
    // The base call sets the count back to its start. Without it a second entry on the same object
    // would begin from the number the last one ended on.
    void OnEnter(GameState previous) override {
        CountingDownBehaviour::OnEnter(previous);
        if (game->gameUI) game->gameUI->ShowControllerUI();
    }
};

class PlayingBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    void OnEnter(GameState) override {
        if (game->gameUI) game->gameUI->OnStart();
    }
    void OnUpdate() override {
        const float dt = game->frameTime();
        // The clock runs only until it first drops below zero, so it asks for a score update once:
        // 0.010 s left minus a 0.016 s frame gives -0.006, and the next frame skips the block.
        // `playTime` goes on growing after that.
        if (game->remainTime >= 0.0f) {
            game->remainTime -= dt;
            if (game->remainTime < 0.0f) game->UpdateScore();
        }
        game->playTime += dt;
    }

    // Applies a knock-out in three steps: the effects, the pilot's own state, then the mode's
    // rules. The pilot is set to Die before the rules run, so they judge a field in which this
    // pilot is already out.
    void OnPlayerDie(PlayerView* view, const std::string& attackPlayerUid) override {
        if (!view) return;
        game->SetPauseTime(0.4f);
        game->ShakeCamera(0.8f);
        game->Vibrate(0.6f, 0.6f);
        view->SetPlayerState(PlayerState::Die);
        PlayerView* user = game->userPlayerView;
        switch (game->currentMode()) {
            case GameMode::LastManStanding:
                // The person's own death is a defeat at once, however many pilots are left.
                // Another pilot's death wins the match only if the person is still alive and at
                // most one pilot remains: of four, the third knock-out decides it. A device with
                // no pilot of its own gets neither result here.
                if (view == user) {
                    game->SetGameState(GameState::Defeat);
                } else if (user && user->playerState() != PlayerState::Die && game->AlivePlayers().size() <= 1) {
                    game->SetGameState(GameState::Win);
                }
                break;
            // The points go to the side that did not lose the pilot. The conditional yields a
            // reference to one of the two scores, so `+=` writes to the score itself; a Blue
            // pilot's death raises Red's.
            case GameMode::TeamSoccer:
                (view->teamId == Team::Blue ? game->teamRedScore : game->teamBlueScore) += game->teamSoccerSettings.killScore;
                break;
            case GameMode::Tutorial:
                (view->teamId == Team::Blue ? game->teamRedScore : game->teamBlueScore) += 1;  // ships shot down
                // Won once fewer than two pilots are alive. The person's own death is left out, so
                // it can't count as a win.
                if (view != user && game->AlivePlayers().size() < 2) game->SetGameState(GameState::Win);
                break;
            case GameMode::DodgeBall:
                (view->teamId == Team::Blue ? game->teamRedScore : game->teamBlueScore) += game->dodgeBallSettings.killScore;
                break;
            default: break;
        }
        game->UpdateScore();
        // The check for an empty uid matters on a device that only watches: its `userUid` is empty
        // too, and would otherwise equal that of a death with no attacker.
        if (!attackPlayerUid.empty() && attackPlayerUid == game->userUid && game->spawnBolts) game->spawnBolts(view->shownPosition());
    }

    // A shot shakes the camera in every mode, but only DodgeBall pays for it. The points go to the
    // shooter's own side, the reverse of the knock-out scores above.
    void OnPlayerShoot(PlayerView* view) override {
        game->ShakeCamera(0.7f);
        if (game->currentMode() != GameMode::DodgeBall || !view) return;
        (view->teamId == Team::Red ? game->teamRedScore : game->teamBlueScore) += game->dodgeBallSettings.shootScore;
        game->UpdateScore();
    }

    void OnBallHitGoal(Team goalTeam) override {
        game->ShakeCamera(0.3f);
        // A ball nobody has touched scores nothing.
        if (!game->ballView || game->ballView->capturedByUid.empty()) return;
        // Stored before the change to Goal, because `GoalBehaviour::OnEnter` hands it to every
        // pilot. It names the side whose goal was hit, not the scorer: a ball in Red's goal gives
        // Blue the points.
        game->lastGoalTeamId = goalTeam;
        const Team scorer = goalTeam == Team::Red ? Team::Blue : Team::Red;
        game->PlayGoalEffect(goalTeam, scorer);
        (scorer == Team::Blue ? game->teamBlueScore : game->teamRedScore) += game->teamSoccerSettings.goalScore;
        game->UpdateScore();
        if (game->gameUI) game->gameUI->ShowGoalUI(scorer);
        // The state is read afresh, so if one of the calls above has already ended play, Goal does
        // not replace that outcome.
        if (game->gameState() == GameState::Playing) game->SetGameState(GameState::Goal);
    }
};

class GoalBehaviour : public BaseBehaviour {
public:
    using BaseBehaviour::BaseBehaviour;
    void OnEnter(GameState) override {
        game->SetPauseTime(0.5f);
        game->ShakeCamera(0.6f);
        game->Vibrate(0.6f, 0.6f);
        game->PlaySound("SFX_goal_1");
        for (PlayerView* v : game->GetPlayers()) v->OnGoal(game->lastGoalTeamId);
    }
    // Cleared only on leaving, as the pilots need it on entry; after that no side is marked as
    // having let in a goal.
    void OnExit(GameState) override { game->lastGoalTeamId = Team::None; }
};

class ResetBehaviour : public CountingDownBehaviour {
public:
    using CountingDownBehaviour::CountingDownBehaviour;
    // Puts pilots, ball and UI back for the next round while the inherited count-down starts over.
    void OnEnter(GameState previous) override {
        CountingDownBehaviour::OnEnter(previous);
        for (PlayerView* v : game->GetPlayers()) v->Reset();
        if (game->ballView) game->ballView->Reset();
        if (game->gameUI) game->gameUI->Reset();
        // Zeroes the person's stick in the arbiter, so a direction held when the goal fell is not
        // carried into the new round. Skipped when no arbiter runs or this device has no seat.
        if (auto* arbiter = GameArbiter::Instance(); arbiter && !game->userUid.empty())
            arbiter->SetPlayerInputDirection(game->userUid, glm::vec2(0.0f));
    }
};

class ResultBehaviour : public BaseBehaviour {
public:
    ResultBehaviour(GameManagerView* game, GameResultType type) : BaseBehaviour(game), type(type) {}
    GameResultType type;
    // After the person's result the rest of a free-for-all still fight it out: their knock-outs show.
    void OnPlayerDie(PlayerView* view, const std::string&) override {
        // A pilot already out is ignored, so a repeated report shakes nothing. Unlike in Playing,
        // a knock-out here adds no points and can't change the result.
        if (!view || view->playerState() == PlayerState::Die) return;
        game->ShakeCamera(0.5f);
        view->SetPlayerState(PlayerState::Die);
        game->UpdateScore();
    }
    void OnEnter(GameState) override {
        game->ShowResult(type);
        game->PlaySound(type == GameResultType::Win ? "SFX_youwin" : type == GameResultType::Defeated ? "SFX_youlose"
                                                                                                      : "SFX_draw");
    }
};

}  // namespace

// The caller owns the behaviour; `game` is only borrowed and must outlive it. States without a
// case give null, so check before use. Win, Defeat and Draw share one class and differ only in the
// result type.
std::unique_ptr<BaseBehaviour> MakeViewBehaviour(GameState state, GameManagerView* game) {
    switch (state) {
        case GameState::Initializing: return std::make_unique<InitializingBehaviour>(game);
        case GameState::Finding: return std::make_unique<FindingBehaviour>(game);
        case GameState::Waiting: return std::make_unique<WaitingBehaviour>(game);
        case GameState::Ready: return std::make_unique<ReadyBehaviour>(game);
        case GameState::CountDown: return std::make_unique<CountDownBehaviour>(game);
        case GameState::Playing: return std::make_unique<PlayingBehaviour>(game);
        case GameState::Win: return std::make_unique<ResultBehaviour>(game, GameResultType::Win);
        case GameState::Defeat: return std::make_unique<ResultBehaviour>(game, GameResultType::Defeated);
        case GameState::Draw: return std::make_unique<ResultBehaviour>(game, GameResultType::Draw);
        case GameState::Reset: return std::make_unique<ResetBehaviour>(game);
        case GameState::Goal: return std::make_unique<GoalBehaviour>(game);
        default: return nullptr;
    }
}

}  // namespace Velkor
