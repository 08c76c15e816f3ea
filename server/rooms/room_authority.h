#pragma once

#include "store/tree/database_path.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Velkor::server {

// The room asked for has no free seat (computer players may have taken them) or its match began.
class RoomFull : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The version of the room record a device gets with its seat (the "v5" of the rooms' path): a
// device that reads another version knows it can't follow the room.
inline constexpr int kRoomSchema = 5;

// Where the room authority puts what its matches wrote: into the room tree, for the devices that
// follow the rooms. Called on the server's thread only.
class RoomWriter {
public:
    virtual ~RoomWriter() = default;
    // `path` is a room node or a node below one; null removes it.
    virtual void WriteRoom(const DatabasePath& path, const nlohmann::json& value) = 0;
    // The same publication for the rooms' compact stream, after its writes: the room's poses as
    // integers, and its other changes (paths below the room) with the poses zeroed.
    // Whether the room's tree is wanted now. When not, the room's writes below its node may be left
    // out: the tree is rebuilt from RoomAuthority::RoomValue when it is wanted again.
    virtual bool KeepsRoomTree(const DatabasePath& /*room*/) { return true; }
    virtual void WriteRoomTick(const DatabasePath& /*room*/, std::vector<std::int32_t> /*poses*/,
                               const std::vector<std::pair<std::string, nlohmann::json>>& /*changes*/) {}
    // The room takes nobody else: it is full, or its match has begun with computer players in the
    // free seats.
    virtual void RoomBegan(const DatabasePath& /*room*/) {}
    // How many of the seats of a room that still takes people computer players hold, when that changes.
    virtual void ComputersSeated(const DatabasePath& /*room*/, int /*computers*/) {}
    // The room's match is over, or the room closed before it was: once per room.
    virtual void RoomEnded(const DatabasePath& /*room*/) {}
    // The account gave up its seat in a room whose match had not begun.
    virtual void SeatGivenUp(const std::string& /*userId*/, const DatabasePath& /*room*/) {}
};

// Runs the match of every online room: the only writer of a room but for the devices' own input.
// The server drives it on its one thread: joins and input as they arrive, and a fixed step. The
// rooms may step on threads of their own inside Step, but every call here, and every write to the
// RoomWriter, is on the server's thread, so matchmaking decides each seat alone.
class RoomAuthority {
public:
    // A seat taken by matchmaking: the room's node and its record as it stands.
    struct Seat {
        std::string path;
        nlohmann::json room;
    };

    virtual ~RoomAuthority() = default;
    virtual void Attach(RoomWriter& writer) = 0;

    // Seats the account in a waiting room of `mode` that has a free seat, or in a new room of its
    // own; a seat it held in a waiting room of another mode is given up. `seat` says with which
    // name and ship; `address` is where the device connects from (rooms opened per address are
    // capped). Throws std::runtime_error with the reason when no room can be had (an unknown mode,
    // the server full, the address holding its share of rooms).
    virtual Seat JoinOrMake(const std::string& userId, const std::string& address, int mode, const nlohmann::json& seat) = 0;
    // The same in the room called `key` (a name another server's matchmaking chose), opened here
    // when it is not open yet. Throws RoomFull when the room is full or under way, std::runtime_error
    // when it can't be opened.
    virtual Seat JoinNamed(const std::string& userId, const std::string& address, int mode, const nlohmann::json& seat,
                           const std::string& key) = 0;
    // How many seats a room of `mode` has; throws std::runtime_error for a mode with no online rooms.
    virtual int SeatsOf(int mode) = 0;
    // Whether the account holds a seat in the open room at `roomPath`.
    virtual bool Seated(const std::string& userId, const DatabasePath& roomPath) const = 0;
    virtual bool IsOpen(const DatabasePath& roomPath) const = 0;
    // The open room's whole record as it was last published; null when the room is not open.
    virtual nlohmann::json RoomValue(const DatabasePath& roomPath) const = 0;
    // A device's write of its seat's input at `path`, already known to name a seat's inputStream or
    // one of its inputEvents. Empty when taken; otherwise why not, and nothing changed.
    virtual std::string Input(const std::string& userId, const DatabasePath& path, const nlohmann::json& value) = 0;
    // The account leaves the room at `roomPath`; false when it holds no seat there.
    virtual bool Leave(const std::string& userId, const DatabasePath& roomPath) = 0;
    // The account's last connection closed, or it came back.
    virtual void Dropped(const std::string& userId) = 0;
    virtual void Returned(const std::string& userId) = 0;

    // One fixed step of every room, then what changed goes to the writer.
    virtual void Step() = 0;
    // The same in two halves, for rooms that step on threads of their own while the server's
    // thread serves the network: BeginStep hands the step out and returns; `stepped` is called, on
    // another thread, once the rooms have stepped; then the server's thread calls FinishStep, which
    // publishes. Between the two the server calls nothing else here.
    virtual bool StepsOnThreads() const { return false; }
    virtual void BeginStep(std::function<void()> stepped) {
        Step();
        stepped();
    }
    virtual void FinishStep() {}
    virtual std::chrono::milliseconds stepLength() const = 0;
    virtual std::size_t roomCount() const = 0;

    // A thread the rooms step on: its rooms open, and when it began its share of the last Step.
    struct StepThread {
        std::size_t rooms = 0;
        std::chrono::steady_clock::time_point started;
    };
    // One entry per thread; empty when the rooms step on the server's thread within Step.
    virtual std::vector<StepThread> stepThreads() const { return {}; }
};

}  // namespace Velkor::server
