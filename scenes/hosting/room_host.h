#pragma once

#include "core/types/game_enums.h"
#include "engine/loop/application.h"
#include "server/rooms/room_authority.h"
#include "services/local_cloud/push_key.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Velkor {

// The authority of every online room on a server: each room is one application running the
// match scene as its authority (rules, ball, pilots, computer seats), stepped at the fixed step on
// the server's thread. After each step it publishes what the match changed in the room record.
class RoomHost : public server::RoomAuthority {
public:
    struct Options {
        std::filesystem::path workDir;  // each room's application keeps its start-up files below it
        std::uint64_t seed = 0;         // with the room's number, the seed of its random stream
        std::size_t maxRooms = 256;
        // Steps a finished match keeps running so its last records reach the devices.
        int stepsAfterEnd = 150;
    };

    explicit RoomHost(Options options);
    ~RoomHost() override;

    void Attach(server::RoomWriter& writer) override { writer_ = &writer; }
    Seat JoinOrMake(const std::string& userId, int mode, const nlohmann::json& seat) override;
    std::string Input(const std::string& userId, const DatabasePath& path, const nlohmann::json& value) override;
    bool Leave(const std::string& userId, const DatabasePath& roomPath) override;
    void Dropped(const std::string& userId) override;
    void Returned(const std::string& userId) override;
    void Step() override;
    std::chrono::milliseconds stepLength() const override { return std::chrono::milliseconds(20); }
    std::size_t roomCount() const override { return rooms_.size(); }
    // The application of the open room at `roomPath`, for tools and tests; none when it is not open.
    engine::Application* application(const DatabasePath& roomPath);

private:
    struct Room;
    Room* Open(GameMode mode);
    Room* Find(const DatabasePath& roomPath);
    void Publish(Room& room);
    void Close(Room& room);

    Options options_;
    server::RoomWriter* writer_ = nullptr;
    std::vector<std::unique_ptr<Room>> rooms_;  // oldest first: matchmaking fills the oldest room
    PushKeyGenerator keys_;
    std::uint64_t opened_ = 0;
};

}  // namespace Velkor
