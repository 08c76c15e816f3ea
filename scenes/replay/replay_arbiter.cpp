/*
 * Stands in for a live room by publishing the replay player's room as the arbiter's latest, once
 * at initialization and again in each Update. Attempts to change players, ball or events answer
 * false and do nothing, while cancelling or leaving answers true at once. Without a player,
 * initialization answers false and Update leaves the room alone.
 */
#include "scenes/replay/replay_arbiter.h"

#include "engine/time/time.h"

namespace Velkor {

engine::Task<bool> ReplayArbiter::OnInitializeAsync() {
    if (player) SetLastUpdatedGameRoomData(player->shown());
    co_return player != nullptr;
}

engine::Task<bool> ReplayArbiter::OnTerminate() {
    SetLastUpdatedGameRoomData(nullptr);
    co_return true;
}

void ReplayArbiter::Update() {
    if (!player) return;
    // The clock moves before the room is published, so this frame shows the moment just reached,
    // not the one before.
    player->Advance(engine::time().unscaledDeltaTime);
    SetLastUpdatedGameRoomData(player->shown());
}

engine::Task<std::shared_ptr<GameRoomData>> ReplayArbiter::FindWaitingGameRoom(GameMode) { co_return LastUpdatedGameRoomData(); }
engine::Task<bool> ReplayArbiter::SetGameRoomPlayers(Players) { co_return false; }
engine::Task<bool> ReplayArbiter::CancelWaiting() { co_return true; }
engine::Task<bool> ReplayArbiter::ExitGameRoom() { co_return true; }
engine::Task<bool> ReplayArbiter::SetPlayerInputDirection(std::string, glm::vec2) { co_return false; }
engine::Task<bool> ReplayArbiter::SetBallData(std::shared_ptr<BallData>) { co_return false; }
engine::Task<bool> ReplayArbiter::SetPlayerDynamicData(std::string, std::shared_ptr<PlayerDataDynamic>) { co_return false; }
engine::Task<bool> ReplayArbiter::AddPlayerInputEventData(std::string, PlayerInputEventType, std::string) { co_return false; }
engine::Task<bool> ReplayArbiter::AddGameEventData(GameEventType, std::string) { co_return false; }

}  // namespace Velkor
