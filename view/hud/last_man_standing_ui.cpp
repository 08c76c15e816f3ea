#include "view/hud/last_man_standing_ui.h"

#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <algorithm>
#include <string>

namespace Velkor {

void LastManStandingUI::Awake() {
    HudPanel::Awake();
    UpdateScore();
}

void LastManStandingUI::UpdateScore() {
    // Once the match's ships are made (one who only watches has none of his own).
    if (!gameManager || gameManager->GetPlayers().empty()) return;
    std::string count = std::to_string(gameManager->AlivePlayers().size());
    if (alivePlayerCount.text == count) return;
    alivePlayerCount.Set(std::move(count));
    alivePlayerCount.Punch();
}

}  // namespace Velkor
