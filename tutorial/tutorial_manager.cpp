/*
 * Drives a scripted match as a state machine in which SetStep makes the changes. Each change runs
 * OnEntry at once and OnShown after the new panel has faded in, and those two set up the ships,
 * ball, sticks, guide line and shooting rules. Steps move on through delays set by After, match
 * states reported to OnMatchState, per-frame checks in UpdateStep, and calls from outside such as
 * IncDestroyedShip. Start has to run first, as it hides the panels, records the ball's place and
 * subscribes to the match view. Entering End leads to Finish, which gives the rewards and leaves
 * for the menu.
 */
#include "tutorial/tutorial_manager.h"

#include "controls/input_manager.h"
#include "controls/joystick.h"
#include "core/analytics/analytics.h"
#include "core/startup/device_settings.h"
#include "core/util/string_extensions.h"
#include "engine/audio/sound_player.h"
#include "engine/io/preferences.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/time/time.h"
#include "match/ball/ball.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "profile/characters/character_manager.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "tutorial/tutorial_guide_line.h"
#include "tutorial/tutorial_rules.h"
#include "tutorial/tutorial_target.h"
#include "view/ball/ball_view.h"
#include "view/hud/game_ui.h"
#include "view/hud/intro_vs_ui.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <fmt/format.h>

#include <limits>

namespace Velkor {
namespace {

using S = TutorialStep;

// "You won 1–0!", the person's side first.
std::string TutorialWinTitle(const GameManagerView& view) {
    // Without a view of the person's pilot the blue score counts as their own. With red on 1 and
    // blue on 0, a red pilot reads 1–0.
    const bool red = view.userPlayerView && view.userPlayerView->teamId == Team::Red;
    const int own = red ? view.teamRedScore : view.teamBlueScore;
    const int other = red ? view.teamBlueScore : view.teamRedScore;
    return fmt::format("You won {0}\u2013{1}!", own, other);
}

// Steps whose panel comes up at once instead of after the last one has gone.
bool ShowsAtOnce(TutorialStep step) { return step == S::CollectScraps2 || step == S::PlayWatchOut; }

// The scene objects are optional, so a null one is passed over.
void SetActive(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

// Hides the panels and the practice objects and notes the clock and frame count for
// AutoGraphicQuality. The tutorial then stays in Intro until OnMatchState hears Ready.
void TutorialManager::Start() {
    for (auto& [step, panel] : stepMap) {
        panel.SetUsable(false);
        // Zero seconds makes FadeTo set the alpha and the active flag directly, with no animation
        // to wait for.
        panel.FadeTo(0.0f, 0.0f);
    }
    SetActive(scrapObject, false);
    if (ballIndicator) {
        // ResetBallAt puts the ball here in ShootMove and again after a missed shot. With no
        // indicator, the value already in the field is used.
        ballInitialPos = ballIndicator->transform().localPosition();
        ballIndicator->SetActive(false);
    }
    SetActive(enemyObject, false);
    SetActive(enemyObject2, false);
    moveGuide.SetActive(false);
    captureGuide.SetActive(false);
    shootGuide.SetActive(false);
    startFrameCount = engine::time().frameCount;
    startTime = engine::time().realtimeSinceStartup;
    if (gameManagerView) {
        // The Ref lets OnDestroy tell whether the view still exists. The handler below captures a
        // bare this, so it must be unsubscribed before the manager goes.
        subscribedTo_ = engine::Ref<GameManagerView>(gameManagerView);
        stateToken_ = gameManagerView->OnStateChanged.Subscribe([this](GameManagerView*, GameState state) { OnMatchState(state); });
    }
}

void TutorialManager::OnDestroy() {
    // The match view may have gone first, with the scene.
    if (auto* view = subscribedTo_.get()) view->OnStateChanged.Unsubscribe(stateToken_);
    Singleton<TutorialManager>::OnDestroy();
}

// An unknown name is logged and leaves the current step as it is.
void TutorialManager::SetStepWithString(const std::string& name) {
    if (auto step = engine::TryParseEnum<TutorialStep>(name)) SetStep(*step);
    else engine::Log::Error("[TutorialManager:SetStepWithString] no step " + name);
}

// Leaves the old step, records and enters the new one, then schedules its fade-in and its OnShown.
// currentStep_ changes before OnEntry runs, because OnEntry can change the match state and
// OnMatchState decides by currentStep_.
void TutorialManager::SetStep(TutorialStep step) {
    // A step without a panel entry is refused, so even a headless run needs stepMap filled. Asking
    // for the current step again does nothing, which keeps repeated calls from restarting it.
    if (step == currentStep_ || !stepMap.count(step)) return;
    // The panels fade over 0.3 s of real time whatever the game speed.
    const float d = engine::time().timeScale * kFadeSeconds;
    // The step being left may have no entry in the map, so it is looked up rather than indexed.
    if (auto old = stepMap.find(currentStep_); old != stepMap.end()) {
        old->second.SetUsable(false);
        old->second.FadeTo(0.0f, kFadeSeconds);
    }
    // Without this, a step left before its panel was fully up could still run its OnShown.
    shown_.Stop();
    currentStep_ = step;
    entered_.push_back(step);
    Analytics::LogFunnel(TutorialFunnelEvent(step));
    OnEntry(step);
    if (currentStep_ != step) return;  // the entry moved on already
    // At time scale 1 the old panel fades out for 0.3 s, the new one starts at 0.3 s and OnShown
    // runs at 0.6 s. At time scale 0.1, d is 0.03, so the waits shrink along with the game's
    // clock. A step that shows at once skips the first wait.
    const float delay = ShowsAtOnce(step) ? 0.0f : d;
    auto fadeIn = [this, step] {
        // No handle is kept for the delayed fade-in, so it checks for itself that its step is
        // still the current one.
        if (currentStep_ == step) stepMap[step].FadeTo(1.0f, kFadeSeconds);
    };
    auto shown = [this, step] {
        if (currentStep_ != step) return;
        stepMap[step].SetUsable(true);
        OnShown(step);
    };
    // A zero delay calls the fade directly, so the panel starts to appear within this SetStep
    // call.
    if (delay > 0.0f) StartCoroutine(this, fadeIn, delay);
    else fadeIn();
    shown_ = StartCoroutine(this, shown, delay + d);
}

// Holds what must be in place before the panel appears; what should wait for the panel goes into
// OnShown. It runs inside SetStep, and a step change made from here replaces the one in progress.
void TutorialManager::OnEntry(TutorialStep step) {
    // A delayed change to this step is not wanted once the step is here.
    CancelTimer(step);
    Player* user = gameManager ? gameManager->userPlayer : nullptr;
    switch (step) {
        case S::ScrapCollected:
            if (tutorialTargetGuide) tutorialTargetGuide->Hide();
            break;
        case S::ShootCapture1:
            if (user) {
                user->StopPlayer();
                // Set before the panel is up: a mouse or a controller can take the ball at once,
                // and a ball taken under the match's own rules would fly off by itself.
                user->customShootingTime = 9999.0f;  // held until the person lets go
                // The pilot may outlive the tutorial as the scene goes.
                user->canReleaseFunc = [self = engine::Ref<TutorialManager>(this)] { return !self || self->CanReleaseShot(); };
            }
            ShowSticks(true, true, false);
            if (tutorialTargetGuide) tutorialTargetGuide->Hide();
            break;
        case S::ShootEnemy2:
            // Passing the ball's present position restarts it where it lies instead of at
            // ballInitialPos.
            if (gameManager && gameManager->ball) ResetBallAt(gameManager->ball->transform().localPosition());
            break;
        case S::AskName: CancelTimers(); break;
        case S::CountDown:
            if (gameManager) gameManager->SetGameState(GameState::Reset);
            SetPilotsShown(false, true, true);
            if (gameManagerView && gameManagerView->userPlayerView) gameManagerView->userPlayerView->Reset();
            // Comes after the change to Reset above. OnMatchState hides this same element on
            // Reset, but only in ScrapCollected.
            if (gameUI) gameUI->start.SetActive(true);
            // Hands shooting back to the match's own rules. OnShown does the same for ShootEnemy2,
            // but IncDestroyedShip goes from ShootRelease straight to Ready, so the hold set in
            // ShootCapture1 can still be in force here.
            if (user) {
                user->customShootingTime.reset();
                user->canReleaseFunc = [] { return true; };
            }
            ShowSticks(true, true, true);
            break;
        case S::Completed:
            skipButton.SetActive(false);
            // The panel reads the score the board ends on.
            if (gameManagerView) stepMap[step].SetTitle(TutorialWinTitle(*gameManagerView));
            break;
        case S::End:
            skipButton.SetActive(false);
            Finish();
            break;
        default: break;
    }
}

// Runs once the panel is up and usable, so the delays started here count from that moment and not
// from the step's entry.
void TutorialManager::OnShown(TutorialStep step) {
    Player* user = gameManager ? gameManager->userPlayer : nullptr;
    // The guide line stores this function and calls it every frame, so it holds a Ref and gives
    // the origin if the manager has gone.
    auto userShip = [self = engine::Ref<TutorialManager>(this)] { return self ? self->UserShip() : glm::vec3(0.0f); };
    switch (step) {
        case S::Welcome2:
            After(S::ShootMove, 5.0f);
            SetPilotsShown(true, false, true);
            break;
        case S::CollectScraps1:
            SetActive(scrapObject, true);
            if (gameManager) gameManager->SetGameState(GameState::Playing);
            After(S::CollectScraps2, 1.0f);
            break;
        case S::CollectScraps2:
            ShowSticks(true, false, false);
            moveGuide.SetActive(true);
            if (auto* scrap = GetClosestScrap(); scrap && tutorialTargetGuide) {
                engine::Ref<TutorialTarget> target(scrap);
                tutorialTargetGuide->Show(userShip, [target] { return target ? target->transform().position() : glm::vec3(0.0f); });
            }
            break;
        case S::ScrapCollected:
            After(S::ShootMove, 5.0f);
            // ScrapCollected is already the current step, so OnMatchState answers this Reset by
            // hiding the start element.
            if (gameManager) gameManager->SetGameState(GameState::Reset);
            break;
        case S::ShootMove:
            // OnMatchState switched off the ball and its view at Ready; this is where both come
            // back, at the indicator's recorded place.
            if (gameManager && gameManager->ball) {
                gameManager->ball->gameObject().SetActive(true);
                ResetBallAt(ballInitialPos);
            }
            if (gameManagerView && gameManagerView->ballView) gameManagerView->ballView->gameObject().SetActive(true);
            SetActive(ballIndicator, true);
            ShowSticks(true, false, false);
            moveGuide.SetActive(true);
            if (ballTarget && tutorialTargetGuide) {
                engine::Ref<TutorialTarget> target(ballTarget);
                tutorialTargetGuide->Show(userShip, [target] { return target ? target->transform().position() : glm::vec3(0.0f); });
            }
            // Needed on both ways into this step: from Welcome2 nothing here has started play yet,
            // and from ScrapCollected the match was put into Reset.
            if (gameManager) gameManager->SetGameState(GameState::Playing);
            break;
        case S::ShootCapture1:
            captureGuide.SetActive(true);
            break;
        case S::ShootCapture2:
            if (gameManagerView && gameManagerView->userPlayerView && gameManagerView->userPlayerView->teamIndicator) {
                // Three blinks of the ring under the ship.
                engine::Ref<engine::MeshRenderer> ring(gameManagerView->userPlayerView->teamIndicator);
                // Even turns switch the ring off at 0.1, 0.3 and 0.5 s, odd ones switch it on at
                // 0.2, 0.4 and 0.6 s. The count must stay even so that the ring ends up visible.
                for (int i = 0; i < 6; ++i)
                    StartCoroutine(
                        this, [ring, i] {
                            if (ring) ring->SetEnabled(i % 2 == 1);
                        },
                        0.1f * static_cast<float>(i + 1));
            }
            After(S::ShootRelease, 5.0f);
            break;
        case S::ShootRelease:
            // CanReleaseShot refuses every shot until this ship is active, so the ball stays held
            // up to this point.
            SetActive(enemyObject, true);
            if (sound) sound->Play("Common_shipIn");
            if (enemyTarget && tutorialTargetGuide && gameManagerView && gameManagerView->ballView) {
                engine::Ref<BallView> ball(gameManagerView->ballView);
                engine::Ref<TutorialTarget> target(enemyTarget);
                tutorialTargetGuide->Show([ball] { return ball ? ball->transform().position() : glm::vec3(0.0f); },
                                          [target] { return target ? target->transform().position() : glm::vec3(0.0f); });
            }
            shootGuide.SetActive(true);
            break;
        case S::ShootReleaseTryAgain:
            // CanReleaseShot let the missed shot go, so the ball has to be brought back for the
            // next try.
            ResetBallAt(ballInitialPos);
            shootGuide.SetActive(true);
            break;
        case S::ShootEnemy2:
            SetActive(enemyObject2, true);
            if (sound) sound->Play("Common_shipIn");
            if (user) {
                user->customShootingTime.reset();
                user->canReleaseFunc = [] { return true; };
            }
            break;
        case S::PlayEnemyCapture: After(S::Play, 5.0f); break;
        case S::AskName: {
            SetPilotsShown(false, true, false);
            // The dialog may close after the manager has gone, hence the Ref. Without a dialog the
            // step moves to Completed straight away.
            auto closed = [self = engine::Ref<TutorialManager>(this)] {
                if (self) self->SetStep(S::Completed);
            };
            if (askName) askName(closed);
            else closed();
            break;
        }
        case S::Completed: After(S::End, 5.0f); break;
        default: break;
    }
}

// Each reaction depends on the current step, because the tutorial itself switches the match
// between Reset and Playing and most of those changes must not move it on.
void TutorialManager::OnMatchState(GameState state) {
    switch (state) {
        case GameState::Ready:
            // Ready starts the tutorial only from Intro; a later Ready is ignored.
            if (currentStep_ != S::Intro) return;
            if (gameUI) {
                gameUI->start.SetActive(false);
                // The ships come one by one as the steps go; no line-up of them first.
                if (gameUI->introVS) gameUI->introVS->SetActive(false);
            }
            ShowSticks(false, false, false);
            if (gameManager && gameManager->ball) gameManager->ball->gameObject().SetActive(false);
            if (gameManagerView && gameManagerView->ballView) gameManagerView->ballView->gameObject().SetActive(false);
            // Hides every pilot. Welcome2 brings back the person's own, and CountDown the others.
            SetPilotsShown(true, true, false);
            SetStep(S::Welcome);
            break;
        case GameState::Playing:
            if (currentStep_ == S::CountDown) SetStep(S::PlayMove);
            break;
        case GameState::Win:
            // A win counts only in the steps of the real match, not during practice.
            if (currentStep_ == S::Play || currentStep_ == S::PlayEnemyCapture || currentStep_ == S::PlayWatchOut) SetStep(S::Completed);
            break;
        case GameState::Reset:
            if (currentStep_ == S::ScrapCollected && gameUI) gameUI->start.SetActive(false);
            break;
        default: break;
    }
}

void TutorialManager::Update() {
    ApplySticks();
    UpdateStep();
}

// Checks the current step each frame in two parts. The first needs only the sticks and the view,
// so it works without a pilot or a ball; the second needs both.
void TutorialManager::UpdateStep() {
    Player* user = gameManager ? gameManager->userPlayer : nullptr;
    Ball* ball = gameManager ? gameManager->ball : nullptr;
    const bool moveHeld = inputManager && inputManager->moveJoystickUI && inputManager->moveJoystickUI->isDown;
    const bool shootHeld = inputManager && inputManager->shootJoystickUI && inputManager->shootJoystickUI->isDown;
    switch (currentStep_) {
        case S::ShootMove:
            if (moveHeld) moveGuide.SetActive(false);
            break;
        case S::ShootCapture1:
            if (shootHeld) captureGuide.SetActive(false);
            if (gameManagerView && gameManagerView->userPlayerView &&
                gameManagerView->userPlayerView->playerState() == PlayerState::Shooting)
                SetStep(S::ShootCapture2);
            break;
        case S::ShootReleaseTryAgain:
            if (shootHeld) shootGuide.SetActive(false);
            break;
        default: break;
    }
    if (!user || !ball) return;
    const bool inReach = ballDistanceInReach() <= 1.0f;
    const bool nobody = ball->capturedByUid.empty();
    switch (currentStep_) {
        case S::Play:
        case S::PlayEnemyCapture:
            // A ball in the Normal state that still carries another pilot's uid is taken as that
            // pilot's shot. It must also be within the person's reach, and the person able to
            // play, before the match slows to a tenth.
            if (ball->ballState == BallState::Normal && !nobody && ball->capturedByUid != user->uid && user->CanPlay() && inReach) {
                gameManager->SetTimeScale(0.1f);
                SetStep(S::PlayWatchOut);
            }
            break;
        case S::PlayWatchOut:
            // Slow motion ends as soon as the ball is no longer loose, belongs to the person or
            // leaves their reach.
            if (ball->ballState != BallState::Normal || ball->capturedByUid == user->uid || !inReach) {
                gameManager->SetTimeScale(1.0f);
                SetStep(S::Play);
            }
            break;
        case S::PlayMove:
            // PlayMove and PlayShoot swap as the ball comes into reach and leaves it. The first
            // capture by either side ends both.
            if (!nobody) SetStep(S::Play);
            else if (inReach) SetStep(S::PlayShoot);
            break;
        case S::PlayShoot:
            if (!nobody) SetStep(S::Play);
            else if (!inReach) SetStep(S::PlayMove);
            break;
        default: break;
    }
    // Stands after the switch so that a change to Play made just above is seen in the same frame:
    // if the enemy takes the first ball, PlayMove goes through Play to PlayEnemyCapture in one
    // update.
    if (currentStep_ == S::Play && ball->ballState == BallState::Captured && ball->capturedByUid != user->uid)
        SetStep(S::PlayEnemyCapture);
}

// Serves as the pilot's release rule from ShootCapture1 on. It is more than a question: an aimed
// shot hides the guides, and a miss during ShootRelease or its retry changes the step.
bool TutorialManager::CanReleaseShot() {
    if (!enemyObject || !enemyObject->activeInHierarchy() || !enemyTarget) return false;
    Player* user = gameManager ? gameManager->userPlayer : nullptr;
    Ball* ball = gameManager ? gameManager->ball : nullptr;
    if (!user || !ball) return false;
    if (AimedAt(ball->transform().position(), enemyTarget->transform().position(), user->lastNoneZeroDirection)) {
        shootGuide.SetActive(false);
        if (tutorialTargetGuide) tutorialTargetGuide->Hide();
        return true;
    }
    if (currentStep_ == S::ShootRelease || currentStep_ == S::ShootReleaseTryAgain) {
        // Entered afresh after every miss.
        currentStep_ = S::ShootRelease;
        // SetStep ignores a step that is already current, so a second miss needs currentStep_
        // moved off the retry first. The true below lets the missed ball fly.
        SetStep(S::ShootReleaseTryAgain);
        return true;
    }
    return false;
}

// Scraps count only while CollectScraps2 is current, and the third one ends it.
void TutorialManager::IncCollectedScraps() {
    if (currentStep_ != S::CollectScraps2) return;
    ++totalCollectedScraps;
    if (sound) sound->Play("Common_scrapFill_01");
    if (totalCollectedScraps >= 3) SetStep(S::ScrapCollected);
}

// One destroyed ship ends ShootRelease or its retry, while ShootEnemy2 waits for a total of 3.
// Ships lost in other steps are not counted.
void TutorialManager::IncDestroyedShip() {
    if (currentStep_ == S::ShootEnemy2) {
        if (++totalDestroyedShips >= 3) SetStep(S::Ready);
    } else if (currentStep_ == S::ShootRelease || currentStep_ == S::ShootReleaseTryAgain) {
        ++totalDestroyedShips;
        SetStep(S::Ready);
    }
}

void TutorialManager::OnClickSkip() {
    Analytics::SetUserProperty("tutorial_skip", "true");
    for (TutorialStep step : SkippedFunnelSteps()) Analytics::LogFunnel(TutorialFunnelEvent(step));
    // Logged before SetStep, since afterwards currentStep_ would name End and not the step the
    // person gave up on.
    Analytics::LogEvent("event_tutorial_skip", "step", ToLowerAscii(engine::EnumToString(currentStep_)));
    SetStep(S::End);
}

// Passes over scraps that are gone or already reached and returns null if none is left. Of two at
// equal distance the earlier in the list wins.
TutorialTarget* TutorialManager::GetClosestScrap() const {
    TutorialTarget* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const glm::vec3 ship = UserShip();
    for (const auto& ref : scrapTargets) {
        TutorialTarget* t = ref.get();
        if (!t || t->reached()) continue;
        const float d = glm::distance(t->transform().position(), ship);
        if (d < bestDistance) bestDistance = d, best = t;
    }
    return best;
}

int TutorialManager::AutoGraphicQuality() {
    const double seconds = engine::time().realtimeSinceStartup - startTime;
    const double frames = static_cast<double>(engine::time().frameCount - startFrameCount);
    // Averages over the whole tutorial in real time, so 3600 frames in 60 s give 60. No elapsed
    // time counts as a rate of 0 instead of dividing by zero.
    const int level = GraphicLevelForFrameRate(seconds > 0.0 ? frames / seconds : 0.0);
    engine::Preferences::Shared().SetInt("GraphicQuality", level);
    DeviceSettings::Current().graphicQuality = static_cast<GraphicQuality>(level);
    if (gameManagerView && gameManagerView->postProcessing) gameManagerView->postProcessing(level);
    return level;
}

void TutorialManager::Finish() {
    // Keeps the rewards from being given twice by one manager.
    if (finished_) return;
    finished_ = true;
    CancelTimers();
    ItemList items;
    auto add = [&](ItemType type, std::string name) {
        auto item = std::make_shared<ItemData>();
        item->itemType = type;
        item->extraInfo = std::move(name);
        items.items.push_back(item);
    };
    // A manager that does not exist just leaves its reward out of the list.
    if (auto* characters = CharacterManager::Instance()) add(ItemType::Character, engine::EnumToString(characters->DefaultCharacterId()));
    if (auto* modes = GameModeManager::Instance()) add(ItemType::GameMode, engine::EnumToString(modes->DefaultMode()));
    if (auto* users = UserManager::Instance()) {
        // The rewards and the finished mark go into one save: a tutorial cut short is played
        // again from the start and never pays twice.
        users->FinishTutorial();
        items.GiveThisToUser();
        users->SaveUserDataAsync();
    }
    AutoGraphicQuality();
    auto toMenu = [self = engine::Ref<TutorialManager>(this)] {
        if (self && self->loadScene) self->loadScene("NewMainMenu");
    };
    // The menu waits until the rewards screen reports that it is closed; with no such screen it is
    // loaded at once.
    if (showRewards) showRewards(items, toMenu);
    else toMenu();
}

// Keeps one pending change per destination step, so asking again for the same step restarts its
// delay.
void TutorialManager::After(TutorialStep step, float seconds) {
    CancelTimer(step);
    timers_[step] = StartCoroutine(
        this, [this, step] { SetStep(step); }, seconds);
}

void TutorialManager::CancelTimer(TutorialStep step) {
    if (auto it = timers_.find(step); it != timers_.end()) {
        it->second.Stop();
        timers_.erase(it);
    }
}

// Stops only the changes made by After. The wait for OnShown is kept in shown_ and is stopped by
// SetStep.
void TutorialManager::CancelTimers() {
    for (auto& [step, timer] : timers_) timer.Stop();
    timers_.clear();
}

bool TutorialManager::TimerPending(TutorialStep step) const {
    auto it = timers_.find(step);
    // A change that fired but was refused by SetStep leaves its entry in the map, so finding one
    // is not enough.
    return it != timers_.end() && it->second.IsRunning();
}

// Shows or hides the person's pilot and the others, both in the match and on screen; a pilot
// coming back dissolves in.
void TutorialManager::SetPilotsShown(bool user, bool enemies, bool on) {
    // The first two flags choose whose pilots are touched and the last says what happens to them.
    // With false, true, true the others appear and the person's own stays as it was.
    if (!gameManager) return;
    for (Player* p : gameManager->players) {
        const bool mine = p == gameManager->userPlayer;
        if (mine ? !user : !enemies) continue;
        p->gameObject().SetActive(on);
        PlayerView* v = gameManagerView ? gameManagerView->GetPlayerView(p->uid) : nullptr;
        if (!v) continue;
        v->gameObject().SetActive(on);
        if (on) v->Show();
    }
}

// The choice is stored even where no sticks are drawn, so moveStickShown and its siblings still
// answer for the step.
void TutorialManager::ShowSticks(bool move, bool shoot, bool skill) {
    moveStick_ = move;
    shootStick_ = shoot;
    skillStick_ = skill;
    ApplySticks();
}

// The match's own states show every stick again; the step's choice wins each frame.
void TutorialManager::ApplySticks() {
    if (!inputManager || inputManager->CurrentInputType() != InputType::VirtualJoystick) return;
    if (auto* s = inputManager->moveJoystickUI) s->active = moveStick_;
    if (auto* s = inputManager->shootJoystickUI) s->active = shootStick_;
    if (auto* s = inputManager->skillJoystickUI) s->active = skillStick_;
}

void TutorialManager::ResetBallAt(glm::vec3 position) {
    if (gameManager && gameManager->ball) {
        Ball* ball = gameManager->ball;
        // initialPos is swapped for this one Reset and then put back, so later resets by the match
        // do not inherit the tutorial's spot.
        const glm::vec3 start = ball->initialPos;
        ball->initialPos = position;
        ball->Reset();
        ball->initialPos = start;
    }
    if (gameManagerView && gameManagerView->ballView) {
        gameManagerView->ballView->Reset();
        // Set after the view's own Reset, so that this position is the one that stays.
        gameManagerView->ballView->transform().SetLocalPosition(position);
    }
}

// Gives the distance as a share of the capture range: 3 units with a range of 4 is 0.75, and up to
// 1 is within reach. A missing pilot or ball, or a range of zero, gives the largest float, which
// is never in reach.
float TutorialManager::ballDistanceInReach() const {
    Player* user = gameManager ? gameManager->userPlayer : nullptr;
    Ball* ball = gameManager ? gameManager->ball : nullptr;
    if (!user || !ball || user->captureRange() <= 0.0f) return std::numeric_limits<float>::max();
    return ball->DistanceFrom(UserShip()) / user->captureRange();
}

glm::vec3 TutorialManager::UserShip() const {
    Player* user = gameManager ? gameManager->userPlayer : nullptr;
    // Measured at the pilot's body transform; without a pilot it is the origin.
    return user ? user->bodyTransform().position() : glm::vec3(0.0f);
}

}  // namespace Velkor
