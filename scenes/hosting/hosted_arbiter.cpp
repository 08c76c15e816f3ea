#include "scenes/hosting/hosted_arbiter.h"

namespace Velkor {

engine::Task<std::shared_ptr<GameRoomData>> HostedArbiter::FindWaitingGameRoom(GameMode) {
    lastUpdatedGameRoomData = hostedRoom;
    co_return hostedRoom;
}

// The people leave through the server; the room goes when the host closes it.
engine::Task<bool> HostedArbiter::CancelWaiting() { co_return true; }
engine::Task<bool> HostedArbiter::ExitGameRoom() { co_return true; }

}  // namespace Velkor
