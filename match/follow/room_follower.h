#pragma once

#include "arbiter/records/ball_data.h"
#include "arbiter/records/game_event_data.h"
#include "core/types/game_enums.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velkor {

struct GameRoomData;

// What a side that does not run the rules knows of a match: everything it read from the room
// record, and nothing else. It handles each match event once, in order, and keeps every seat's
// latest published pose and the ball's latest snapshot.
class RoomFollower {
public:
    struct SeatPose {
        PlayerState playerState = PlayerState::None;
        glm::vec3 position{0.0f};  // world units
        glm::vec2 direction{0.0f};
    };

    // Reads what is new in the room since the last call.
    void Follow(const GameRoomData& room);

    // The match state as the room's state events tell it; None before the first.
    GameState gameState() const { return gameState_; }
    // The room's events handled so far, in order.
    const std::vector<std::shared_ptr<GameEventData>>& events() const { return events_; }
    // By seat uid; a seat appears once it has published a pose.
    const std::map<std::string, SeatPose>& poses() const { return poses_; }
    const std::shared_ptr<BallData>& ball() const { return ball_; }

private:
    void Handle(const std::shared_ptr<GameEventData>& event);

    GameState gameState_ = GameState::None;
    std::vector<std::shared_ptr<GameEventData>> events_;
    std::map<std::string, SeatPose> poses_;
    std::shared_ptr<BallData> ball_;
};

}  // namespace Velkor
