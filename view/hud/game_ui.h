#pragma once

#include "core/types/game_enums.h"
#include "core/types/input_type.h"
#include "core/util/coroutine_extensions.h"
#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "profile/user/user_data.h"
#include "rules/results/game_result.h"
#include "view/hud/hud_part.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SoundPlayer;
}
namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui

namespace Velkor {

class BoltViewSpawner;
class CameraToggle;
class DodgeBallUI;
class GameManagerView;
class IntroVSUI;
class LastManStandingUI;
class PlayerHeadUI;
class TeamSoccerUI;

// The in-match interface: waiting panel, count-down, on-screen controls, the mode's score panel,
// kill bolts, head labels, camera toggle, goal and result banners and the hand-over to the result
// screen. It decides nothing about the match; the match view calls it at each step.
class GameUI : public engine::Component {
public:
    GameManagerView* gameManager = nullptr;
    // The input type in force on this device (chosen once, when the controls are made).
    InputType inputType = InputType::Mouse;
    GameMode mode = GameMode::None;
    bool teamMode = false;
    engine::SoundPlayer* sound = nullptr;  // none: silent
    std::function<void(float seconds, float intensity)> vibrate;
    // Opens the result screen; none: the HUD's own summary panel.
    std::function<void(const GameResult&, const GameRewardResult&, const UserCharacterData&)> showResult;
    // The summary panel's two buttons.
    std::function<void()> onPlayAgain, onQuit;
    // Cancels the waiting for players; by default the running arbiter's.
    std::function<engine::Task<bool>()> cancelWaiting;
    // Leaves the match for a scene; by default through the bootstrap.
    std::function<void(const std::string& scene)> loadScene;

    // --- The parts, shown and hidden as the match goes ---
    HudPart controllers;  // the on-screen sticks, made by the controls
    HudPart skillHint;    // the skill's key and charge for the other inputs, made by the controls
    HudPart start;        // the count-down panel
    HudText readyCountDownText;
    engine::ui::Widget* readyCountDownBacking = nullptr;  // shown only with a number on it
    HudPart result;                                       // the dimming behind the result banners
    HudPart win, gameOver;
    HudPart waitingPlayers;
    engine::ui::Button* waitingPlayersButton = nullptr;
    bool waitingPlayersButtonUsable = false;
    HudText playersFoundText;
    HudText killCount;
    HudPart summary;  // the HUD's own result panel, when no result screen is given
    HudText summaryTitle, summaryRank, summaryTrophy, summaryStar, summaryBolt;
    engine::ui::Button* playAgainButton = nullptr;
    engine::ui::Button* quitButton = nullptr;
    engine::ui::Widget* killCounter = nullptr;  // where bolts fly to

    LastManStandingUI* lastManStanding = nullptr;
    TeamSoccerUI* teamSoccer = nullptr;
    DodgeBallUI* dodgeBall = nullptr;
    IntroVSUI* introVS = nullptr;
    BoltViewSpawner* boltSpawner = nullptr;

    // The head labels, the person's own drawn over everyone else's.
    std::vector<PlayerHeadUI*> userPlayerUIParent, otherPlayerUIParent;
    static constexpr int kOtherLabelOrder = 10, kUserLabelOrder = 11;

    // The kill counter's middle on the screen, in pixels: where the bolts fly.
    glm::vec2 boltTargetPos{0.0f};

    engine::ui::Toggle* cameraToggle = nullptr;
    CameraToggle* cameraSwitch = nullptr;
    bool dynamicCamera = true;  // what the toggle says

    // Kept from OnResult for the result screen.
    std::shared_ptr<const GameResult> gameResult;
    GameRewardResult reward;
    UserCharacterData oldUserCharacterData;

    // --- What the match view calls ---
    void Reset();
    void OnSetUp();
    void OnStart();
    void ShowControllerUI();
    void SetReadyCountDown(int n);
    void UpdateScore();
    void ShowGoalUI(Team team);
    void OnSuddenDeath();
    void ShowWaitingPlayers();
    void UpdateFoundPlayers(int count, int max);
    void AddPlayerUI(PlayerHeadUI* label);
    void OnResult(std::shared_ptr<const GameResult> result, const GameRewardResult& reward,
                  const UserCharacterData& oldUserCharacterData);
    void HideBanners();  // win, game over and goal

    // --- Buttons and timers ---
    engine::Task<void> OnClickCancelWaiting();
    void OnClickExit();  // to the result screen, the match's banners gone
    void CheckResultStatus();
    // The result screen (or the summary) has been opened.
    bool resultScreenShown = false;
    bool resultCheckRunning() const { return resultCheck_.IsRunning(); }

    // What the toggle shows and the camera does; the person's own change is also kept in the profile.
    void SetDynamicCamera(bool on);
    void OnToggleCamera(bool on);

    void Awake() override;
    void Update() override;

private:
    void Play(const char* clip);
    void Vibrate(float seconds, float intensity);
    void ScheduleResultCheck(float delay);
    void SetWaitingButtonUsable(bool on);
    void ShowSummary();
    void ShowCountDown(std::string text);

    CoroutineHandle resultCheck_;
    CoroutineHandle exit_;
};

// "<color=#49FF32>{0}</color>/{1}": the players found so far, in green, out of the places.
std::string FoundPlayersText(int count, int max);

}  // namespace Velkor
