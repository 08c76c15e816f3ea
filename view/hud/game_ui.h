#pragma once

#include "core/types/game_enums.h"
#include "core/types/input_type.h"
#include "engine/scene/component.h"
#include "profile/user/user_data.h"
#include "rules/results/game_result.h"

#include <functional>
#include <memory>

namespace Velkor {

class GameManagerView;
class PlayerHeadUI;

// The in-match interface: waiting panel, count-down, on-screen controls, the mode's score panel,
// kill bolts, head labels, camera toggle, goal and result banners and the hand-over to the result
// screen. It decides nothing about the match; the match view calls it at each step.
class GameUI : public engine::Component {
public:
    GameManagerView* gameManager = nullptr;
    // The input type in force on this device (chosen once, when the controls are made).
    InputType inputType = InputType::Mouse;
    // Opens the result screen; none: the HUD's own summary panel.
    std::function<void(const GameResult&, const GameRewardResult&, const UserCharacterData&)> showResult;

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
};

}  // namespace Velkor
