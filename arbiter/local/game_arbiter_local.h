#pragma once

#include "arbiter/game_arbiter.h"

namespace Velkor {

// The arbiter of a match played on this device: the room lives in memory, and records are stored
// by reference (a writer's later changes to them show in the room).
class GameArbiterLocal : public GameArbiter {
public:
    // Artificial latency of every operation of the current application's arbiter, in real
    // seconds; 0 unless a test changes it.
    static float Delay();
    static void SetDelay(float seconds);

    static constexpr const char* kLocalRoomId = "local_game_room_id";

    engine::Task<bool> SetGameRoomPlayers(Players players) override;
    engine::Task<std::shared_ptr<GameRoomData>> FindWaitingGameRoom(GameMode mode) override;
    engine::Task<bool> CancelWaiting() override;
    engine::Task<bool> ExitGameRoom() override;
    engine::Task<bool> SetPlayerInputDirection(std::string playerUid, glm::vec2 direction) override;
    engine::Task<bool> SetBallData(std::shared_ptr<BallData> ballData) override;
    engine::Task<bool> SetPlayerDynamicData(std::string playerUid, std::shared_ptr<PlayerDataDynamic> dynamicData) override;
    engine::Task<bool> AddPlayerInputEventData(std::string playerUid, PlayerInputEventType type, std::string json) override;
    engine::Task<bool> AddGameEventData(GameEventType type, std::string json) override;

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override;
};

}  // namespace Velkor
