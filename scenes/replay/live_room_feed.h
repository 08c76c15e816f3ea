#pragma once

#include "engine/task/task.h"

#include <memory>
#include <string>

namespace Velkor {

class ICloudFunctions;
class ReplayPlayer;

// Watching a room under way: its stream as far as the server shows a watcher (a few seconds
// behind its players), then more of it about once a second as the clock moves on.
class LiveRoomFeed {
public:
    static constexpr float kPollSeconds = 1.0f;

    // The player of the room so far, at its newest moment; null, with the reason logged, when the
    // room can't be watched (gone, or not started long enough ago).
    static engine::Task<std::shared_ptr<ReplayPlayer>> Start(ICloudFunctions& functions, std::string roomPath);

    // Asks for more when a poll is due; what came in goes to the player.
    void Poll(float realSeconds);

private:
    LiveRoomFeed(ICloudFunctions& functions, std::string roomPath, std::weak_ptr<ReplayPlayer> player)
        : functions_(functions), roomPath_(std::move(roomPath)), player_(std::move(player)) {}
    engine::Task<void> FetchMore();

    ICloudFunctions& functions_;
    std::string roomPath_;
    std::weak_ptr<ReplayPlayer> player_;
    std::size_t next_ = 0;  // the next tick the server is asked for
    float sincePoll_ = 0.0f;
    bool asking_ = false;
    engine::Task<void> request_;
};

}  // namespace Velkor
