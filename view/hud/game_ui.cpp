#include "view/hud/game_ui.h"

namespace Velkor {

void GameUI::Reset() {}
void GameUI::OnSetUp() {}
void GameUI::OnStart() {}
void GameUI::ShowControllerUI() {}
void GameUI::SetReadyCountDown(int) {}
void GameUI::UpdateScore() {}
void GameUI::ShowGoalUI(Team) {}
void GameUI::OnSuddenDeath() {}
void GameUI::ShowWaitingPlayers() {}
void GameUI::UpdateFoundPlayers(int, int) {}
void GameUI::AddPlayerUI(PlayerHeadUI*) {}
void GameUI::OnResult(std::shared_ptr<const GameResult>, const GameRewardResult&, const UserCharacterData&) {}

}  // namespace Velkor
