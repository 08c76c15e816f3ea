#pragma once

#include "arbiter/local/game_arbiter_local.h"

namespace Velkor {

// The arbiter of a match the server runs for an online room: the room lives in the server's
// memory like a local one, but it is the room matchmaking made, seats and all, and nobody on this
// side leaves it.
class HostedArbiter : public GameArbiterLocal {
public:
    std::shared_ptr<GameRoomData> hostedRoom;

    engine::Task<std::shared_ptr<GameRoomData>> FindWaitingGameRoom(GameMode mode) override;
    engine::Task<bool> CancelWaiting() override;
    engine::Task<bool> ExitGameRoom() override;
};

}  // namespace Velkor
