#pragma once

#include "arbiter/game_arbiter.h"
#include "scenes/replay/replay_player.h"

#include <memory>

namespace Velkor {

// The arbiter of a match that is only watched: the room is the replay's at its player's moment,
// and every write is refused, for this side holds no seat.
class ReplayArbiter : public GameArbiter {
public:
    std::shared_ptr<ReplayPlayer> player;

    bool Watched() const override { return true; }

    engine::Task<bool> SetGameRoomPlayers(Players players) override;
    engine::Task<std::shared_ptr<GameRoomData>> FindWaitingGameRoom(GameMode mode) override;
    engine::Task<bool> CancelWaiting() override;
    engine::Task<bool> ExitGameRoom() override;
    engine::Task<bool> SetPlayerInputDirection(std::string playerUid, glm::vec2 direction) override;
    engine::Task<bool> SetBallData(std::shared_ptr<BallData> ballData) override;
    engine::Task<bool> SetPlayerDynamicData(std::string playerUid, std::shared_ptr<PlayerDataDynamic> dynamicData) override;
    engine::Task<bool> AddPlayerInputEventData(std::string playerUid, PlayerInputEventType type, std::string json) override;
    engine::Task<bool> AddGameEventData(GameEventType type, std::string json) override;

    // The player's clock moves on with the real frame (slow motion in the match is in its times).
    void Update() override;

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override;
};

}  // namespace Velkor
