/*
 * Shows and hides the match's panels as the match moves on, and keeps the score texts up to date.
 * Awake fills in missing callbacks and hides the panels; Reset brings back the count-down panel,
 * which OnStart swaps for the controls. OnResult stores the outcome and starts a repeating check,
 * which in turn starts the exit timer; OnClickExit then passes the stored outcome to showResult or
 * to the built-in summary.
 */
#include "view/hud/game_ui.h"

#include "arbiter/game_arbiter.h"
#include "core/startup/bootstrap.h"
#include "engine/audio/sound_player.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/style.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_root.h"
#include "profile/trophy/trophy_system.h"
#include "profile/user/user_manager.h"
#include "view/camera/camera_toggle.h"
#include "view/hud/bolt_view.h"
#include "view/hud/intro_vs_ui.h"
#include "view/hud/last_man_standing_ui.h"
#include "view/hud/team_score_ui.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_head_ui.h"
#include "view/player/player_view.h"

#include <algorithm>
#include <exception>

namespace Velkor {
namespace {

// The result screen follows the banners: first look 1 s after the result, then every second.
constexpr float kResultCheckDelay = 1.0f, kResultCheckEvery = 1.0f, kExitDelay = 2.0f;

// Falls back to 0 when any link from the person's ship to its statistics is absent, so the score
// can be refreshed before the match is fully set up.
int UserKills(const GameManagerView& game) {
    if (!game.userPlayerView) return 0;
    const auto seat = game.SeatOf(game.userPlayerView->uid);
    return seat && seat->dynamic && seat->dynamic->stats ? seat->dynamic->stats->kill : 0;
}

int KillBoltCount() {
    const auto* trophies = TrophySystem::Instance();
    return trophies ? trophies->KillBoltCount() : TrophySystemSettings::kDefaultKillBoltCount;
}

}  // namespace

// The count is capped at the places: 7 found for 6 places still reads 6/6.
std::string FoundPlayersText(int count, int max) {
    return "<color=#49FF32>" + std::to_string(std::min(count, max)) + "</color>/" + std::to_string(max);
}

void GameUI::Awake() {
    // Callbacks that are already set before Awake are kept; only empty ones get a default.
    if (!cancelWaiting)
        cancelWaiting = []() -> engine::Task<bool> {
            auto* arbiter = GameArbiter::Instance();
            if (!arbiter) return engine::FromResult(false);
            return arbiter->CancelWaiting();
        };
    if (!loadScene)
        loadScene = [](const std::string& scene) {
            if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene(scene);
            else engine::Log::Error("[GameUI:LoadScene] no bootstrap to load " + scene);
        };
    controllers.SetActive(false);
    skillHint.SetActive(false);
    waitingPlayers.SetActive(false);
    summary.SetActive(false);
    Reset();
    SetWaitingButtonUsable(true);
    if (introVS) introVS->SetActive(false);
    // Matches what UpdateScore works out for no kills, so the counter does not punch before the
    // first one.
    killCount.Set("0");
}

void GameUI::Update() {
    // Until the counter has been laid out its rectangle means nothing, so the bolts' target keeps
    // its last value.
    if (killCounter && killCounter->laidOut()) boltTargetPos = killCounter->computedRect().center();
}

void GameUI::Reset() {
    HideBanners();
    result.SetActive(false);
    summary.SetActive(false);
    start.SetActive(true);
    ShowCountDown("");  // until the next count-down's first number
}

void GameUI::HideBanners() {
    win.SetActive(false);
    gameOver.SetActive(false);
    if (teamSoccer) {
        teamSoccer->redGoal.SetActive(false);
        teamSoccer->blueGoal.SetActive(false);
    }
}

void GameUI::OnSetUp() {
    // The moving camera is the choice when there is no user manager or no settings to read.
    bool on = true;
    if (auto* users = UserManager::Instance())
        if (auto settings = users->UserSettings()) on = settings->dynamicCamera;
    SetDynamicCamera(on);
    UpdateScore();
    if (teamMode && introVS && gameManager) {
        introVS->SetUp(*gameManager);
        introVS->SetActive(true);
    }
}

void GameUI::SetDynamicCamera(bool on) {
    dynamicCamera = on;
    if (cameraToggle) cameraToggle->SetIsOn(on, false);
    // This runs the switch's On or Off, which also calls its storeSetting if one is set.
    if (cameraSwitch) cameraSwitch->SetToggle(on);
}

void GameUI::OnToggleCamera(bool on) {
    SetDynamicCamera(on);
    auto* users = UserManager::Instance();
    if (!users) return;
    auto settings = users->UserSettings();
    // Setting the same choice again does not cause another save.
    if (settings->dynamicCamera == on) return;
    settings->dynamicCamera = on;
    users->SaveUserDataAsync();
}

void GameUI::OnStart() {
    start.SetActive(false);
    if (introVS) introVS->SetActive(false);
    ShowControllerUI();
}

void GameUI::ShowControllerUI() {
    controllers.SetActive(inputType == InputType::VirtualJoystick);
    skillHint.SetActive(inputType != InputType::VirtualJoystick);
}

void GameUI::SetReadyCountDown(int n) {
    // OnStart hides this panel, so a late count-down number is ignored until Reset shows it again.
    if (!start.shown) return;
    // The versus intro gives way to the count-down in the middle of the screen.
    if (introVS) introVS->SetActive(false);
    if (n < 1) {
        ShowCountDown("Start!");
        Play("SFX_CountDown");
        Vibrate(0.3f, 0.3f);
    } else {
        ShowCountDown(std::to_string(n));
        constexpr const char* kClips[] = {"Common_countStart01", "Common_countStart02_01", "Common_countStart03"};
        // The number picks the clip, counted from 0: 1 gives index 0, 3 gives index 2, and
        // anything above 3 also gives 2. Numbers below 1 took the other branch, so the index
        // cannot go negative.
        Play(kClips[std::min(n, 3) - 1]);
        Vibrate(0.1f, 0.1f);
    }
    readyCountDownText.Punch();
}

void GameUI::ShowCountDown(std::string text) {
    // An empty text hides the backing as well, so no bare plate is left on the screen.
    if (readyCountDownBacking) readyCountDownBacking->active = !text.empty();
    readyCountDownText.Set(std::move(text));
}

void GameUI::UpdateScore() {
    if (teamSoccer && teamSoccer->enabled()) teamSoccer->UpdateScore();
    if (dodgeBall && dodgeBall->enabled()) dodgeBall->UpdateScore();
    if (lastManStanding && lastManStanding->enabled()) lastManStanding->UpdateScore();
    // The counter shows bolts, not kills: 2 kills at 5 bolts each read 10. The comparison below
    // keeps the punch for real changes, however often the score is refreshed.
    const std::string bolts = std::to_string((gameManager ? UserKills(*gameManager) : 0) * KillBoltCount());
    if (killCount.text != bolts) {
        killCount.Set(bolts);
        killCount.Punch();
    }
}

void GameUI::ShowGoalUI(Team team) {
    if (!teamSoccer || !teamSoccer->enabled()) return;
    // Both banners are set on each call, so a goal by one side also clears the other side's
    // banner.
    teamSoccer->blueGoal.SetActive(team == Team::Blue);
    teamSoccer->redGoal.SetActive(team == Team::Red);
}

void GameUI::OnSuddenDeath() {
    if (dodgeBall) dodgeBall->SetTrigger("SuddenDeath");
}

void GameUI::ShowWaitingPlayers() { waitingPlayers.SetActive(true); }

void GameUI::UpdateFoundPlayers(int count, int max) {
    playersFoundText.Set(FoundPlayersText(count, max));
    if (count >= max) waitingPlayers.SetActive(false);
}

engine::Task<void> GameUI::OnClickCancelWaiting() {
    // The button stays off while the request runs, so a second click cannot start another. It is
    // turned on again if the request is refused or throws; after a success it stays off, as the
    // scene is about to change.
    SetWaitingButtonUsable(false);
    bool cancelled = false;
    // The answer may come after the HUD is gone (the scene changed meanwhile).
    const engine::Ref<GameUI> self(this);
    try {
        cancelled = co_await cancelWaiting();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[GameUI:OnClickCancelWaiting] ") + e.what());
    }
    if (!self) co_return;
    if (cancelled) loadScene("NewMainMenu");
    else SetWaitingButtonUsable(true);
}

void GameUI::SetWaitingButtonUsable(bool on) {
    waitingPlayersButtonUsable = on;
    if (waitingPlayersButton) waitingPlayersButton->interactable = on;
}

void GameUI::AddPlayerUI(PlayerHeadUI* label) {
    if (!label) return;
    const PlayerView* pilot = label->followPlayer();
    const bool user = pilot && pilot->isCurrentUser;
    // A label without a pilot counts as someone else's and is drawn below the person's own.
    label->order = user ? kUserLabelOrder : kOtherLabelOrder;
    (user ? userPlayerUIParent : otherPlayerUIParent).push_back(label);
}

void GameUI::OnResult(std::shared_ptr<const GameResult> gameResultIn, const GameRewardResult& rewardIn,
                      const UserCharacterData& oldUserCharacterDataIn) {
    // Read before the result is moved into the member below. A missing result counts as not won,
    // and a draw also shows the game-over banner; only the summary tells a draw apart.
    const bool won = gameResultIn && gameResultIn->win();
    win.SetActive(won);
    gameOver.SetActive(!won);
    result.SetActive(true);
    controllers.SetActive(false);
    skillHint.SetActive(false);
    start.SetActive(false);
    gameResult = std::move(gameResultIn);
    reward = rewardIn;
    oldUserCharacterData = oldUserCharacterDataIn;
    // Drops the check left from an earlier result, so that two chains do not run side by side.
    resultCheck_.Stop();
    ScheduleResultCheck(kResultCheckDelay);
}

void GameUI::ScheduleResultCheck(float delay) {
    // Each run books the next one, and the handle is replaced each time. Stopping the current
    // handle, as OnClickExit does, therefore ends the whole chain.
    resultCheck_ = StartCoroutineRealtime(
        this,
        [this] {
            CheckResultStatus();
            ScheduleResultCheck(kResultCheckEvery);
        },
        delay);
}

void GameUI::CheckResultStatus() {
    // A team match is decided at once, so it leaves about 3 seconds after OnResult: 1 until the
    // first check and 2 for the exit delay. Last man standing waits until at most one pilot is
    // alive; other solo modes do not leave through this timer.
    const bool decided = teamMode || (mode == GameMode::LastManStanding && gameManager && gameManager->AlivePlayers().size() <= 1);
    // The checks come every second and the exit takes two, so without the running test the next
    // check would start a second exit timer.
    if (!decided || exit_.IsRunning()) return;
    exit_ = StartCoroutineRealtime(
        this, [this] { OnClickExit(); }, kExitDelay);
}

void GameUI::OnClickExit() {
    resultScreenShown = true;
    // Both timers end here, so leaving before the delay is over does not open the result a second
    // time.
    resultCheck_.Stop();
    exit_.Stop();
    const GameResult shown = gameResult ? *gameResult : GameResult{};
    // The result panel says it all: the match's banners would show through it.
    HideBanners();
    if (showResult) showResult(shown, reward, oldUserCharacterData);
    else ShowSummary();
}

void GameUI::ShowSummary() {
    const GameResult r = gameResult ? *gameResult : GameResult{};
    result.SetActive(true);
    namespace style = engine::ui::style;
    struct Title {
        const char* text;
        glm::vec4 color;
    };
    const Title title = r.win() ? Title{"Victory", style::kPositive} : r.draw() ? Title{"Draw", style::kText}
                                                                                : Title{"Defeat", style::kDanger};
    summaryTitle.Set(title.text);
    if (summaryTitle.widget) summaryTitle.widget->style.color = title.color;
    // The rank is counted from 0, so 0 reads "Rank 1"; a negative rank means there is none to
    // show.
    summaryRank.Set(r.rank >= 0 ? "Rank " + std::to_string(r.rank + 1) : "Rank -");
    // Only a gain needs its sign added: 12 reads "+12", while -8 brings its own minus and 0 stays
    // bare.
    summaryTrophy.Set((reward.trophy > 0 ? "+" : "") + std::to_string(reward.trophy));
    summaryStar.Set("+" + std::to_string(reward.star));
    summaryBolt.Set("+" + std::to_string(reward.killBolt + reward.rankUpBolt));
    summary.SetActive(true);
    // Focus belongs to the UI root, so it can be set only once the button is attached to one.
    if (playAgainButton && playAgainButton->ui()) playAgainButton->ui()->SetFocus(playAgainButton);
}

void GameUI::Play(const char* clip) {
    if (sound) sound->Play(clip);
}

void GameUI::Vibrate(float seconds, float intensity) {
    if (vibrate) vibrate(seconds, intensity);
}

}  // namespace Velkor
