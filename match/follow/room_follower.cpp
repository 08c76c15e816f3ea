#include "match/follow/room_follower.h"

#include "arbiter/records/game_events.h"
#include "arbiter/records/game_room_data.h"

namespace Velkor {

void RoomFollower::Follow(const GameRoomData& room) {
    for (std::size_t i = events_.size(); i < room.gameEvents.size(); ++i) Handle(room.gameEvents[i]);
    for (const auto& seat : room.players) {
        // A seat that has published nothing yet has no pose to show.
        if (!seat || !seat->dynamic || seat->dynamic->playerState == PlayerState::None) continue;
        SeatPose& pose = poses_[seat->uid];
        pose.playerState = seat->dynamic->playerState;
        pose.position = seat->dynamic->position;
        pose.direction = seat->dynamic->direction;
    }
    ball_ = room.ball;
}

void RoomFollower::Handle(const std::shared_ptr<GameEventData>& event) {
    events_.push_back(event);
    if (!event || event->type != GameEventType::State) return;
    // A state event that does not parse is outside data: it is logged where it is read and skipped.
    if (auto state = event->Parse<GameEventState>()) gameState_ = state->state;
}

}  // namespace Velkor
