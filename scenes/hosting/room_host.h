#pragma once

#include "core/types/game_enums.h"
#include "engine/loop/application.h"
#include "scenes/hosting/room_threads.h"
#include "server/rooms/room_authority.h"
#include "store/sqlite/push_key.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velkor {

// The authority of every online room on a server: each room is one application running the
// match scene as its authority (rules, ball, pilots, computer seats), stepped at the fixed step on
// the server's thread or on one of the room threads, the one it was placed on when it opened.
// After each step it publishes, on the server's thread, what the match changed in the room record.
class RoomHost : public server::RoomAuthority {
public:
    struct Options {
        std::filesystem::path workDir;  // each room's application keeps its start-up files below it
        std::uint64_t seed = 0;         // with the room's number, the seed of its random stream
        std::size_t maxRooms = 256;
        // Rooms the devices of one address may have opened and not yet seen close: no one address
        // can take the server's room slots.
        std::size_t maxRoomsPerAddress = 8;
        // How long a room at Ready waits for a person's seat to say it is ready before a computer
        // player flies it, so nobody can hold a match back by never starting (real time).
        std::chrono::milliseconds readyWait{15000};
        // Steps a finished match keeps running so its last records reach the devices.
        int stepsAfterEnd = 150;
        // Threads the rooms step on. 1: on the server's thread, between its other work; more: each
        // room on one of that many threads of its own while the server's thread waits.
        std::size_t threads = 1;
    };

    explicit RoomHost(Options options);
    ~RoomHost() override;

    void Attach(server::RoomWriter& writer) override { writer_ = &writer; }
    Seat JoinOrMake(const std::string& userId, const std::string& address, int mode, const nlohmann::json& seat) override;
    Seat JoinNamed(const std::string& userId, const std::string& address, int mode, const nlohmann::json& seat,
                   const std::string& key) override;
    int SeatsOf(int mode) override;
    bool Seated(const std::string& userId, const DatabasePath& roomPath) const override;
    bool IsOpen(const DatabasePath& roomPath) const override { return Find(roomPath) != nullptr; }
    nlohmann::json RoomValue(const DatabasePath& roomPath) const override;
    std::string Input(const std::string& userId, const DatabasePath& path, const nlohmann::json& value) override;
    bool Leave(const std::string& userId, const DatabasePath& roomPath) override;
    void Dropped(const std::string& userId) override;
    void Returned(const std::string& userId) override;
    void Step() override;
    bool StepsOnThreads() const override { return threads_ != nullptr; }
    void BeginStep(std::function<void()> stepped) override;
    void FinishStep() override;
    std::chrono::milliseconds stepLength() const override { return std::chrono::milliseconds(20); }
    std::size_t roomCount() const override { return rooms_.size(); }
    std::vector<StepThread> stepThreads() const override;
    // The application of the open room at `roomPath`, for tools and tests; none when it is not open.
    engine::Application* application(const DatabasePath& roomPath);

private:
    struct Room;
    // `key` empty: a key of its own.
    Room* Open(GameMode mode, const std::string& address, const std::string& key = {});
    // A seat this person holds already, in a waiting room of `mode` or a match under way of any.
    Room* HeldSeat(const std::string& userId, GameMode mode) const;
    // One waiting seat per account: the seats it holds in the waiting rooms but `keep` are given up.
    void LeaveWaitingRooms(const std::string& userId, const Room* keep);
    Seat SeatIn(Room& room, const std::string& userId, const nlohmann::json& asked);
    // The room's match began or ended since the writer was last told.
    void TellStage(Room& room);
    Room* Find(const DatabasePath& roomPath) const;
    // A computer player flies the person's seat until they are back; false when it can't.
    bool FlyFor(Room& room, const std::string& userId);
    void StandInsForLateSeats(Room& room);
    void Publish(Room& room);
    // Publishing in two halves: what changed, found on the room's own thread, then handed to the
    // writer on the server's thread.
    void Prepare(Room& room);
    void Deliver(Room& room);
    void Close(Room& room);
    // One step of one room on whichever thread steps it; false when its match failed.
    bool StepOne(Room& room);
    // Back on the server's thread: the step's changes to the writer, or the failed room closed.
    void AfterStep(Room& room, bool stepped);
    std::size_t LeastLoadedThread() const;

    Options options_;
    server::RoomWriter* writer_ = nullptr;
    std::vector<std::unique_ptr<Room>> rooms_;  // oldest first: matchmaking fills the oldest room
    PushKeyGenerator keys_;
    std::uint64_t opened_ = 0;
    std::map<GameMode, int> seatsOf_;               // by mode, as its rooms' settings say
    std::unique_ptr<RoomThreads> threads_;          // none with one thread: the server's steps the rooms
    std::vector<std::vector<Room*>> shares_;        // by thread: the rooms of the step handed out
    bool stepping_ = false;                         // between BeginStep and FinishStep
    RoomThreads::Clock::time_point inlineStarted_;  // when the server's thread began the last step
};

}  // namespace Velkor
