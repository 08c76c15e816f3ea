#pragma once

#include "server/server_options.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {
class DirectoryLock;
}

namespace Velkor::server {

class NetServer;
class RoomAuthority;
class ServerCore;

// One server process: the back end on its listening socket, served on the thread that calls Run.
class Server {
public:
    // Holds the data directory for one server: two would interleave writes. Taken before anything
    // touches the directory (the rooms' scratch folder is named after it); throws
    // std::runtime_error with a one-line reason.
    static std::unique_ptr<engine::DirectoryLock> LockDataDir(const std::filesystem::path& dataDir);

    // Opens the store and binds; throws std::runtime_error (or CloudError) with a one-line reason.
    // `held` is the data directory's lock, from LockDataDir, and outlives the server.
    Server(const ServerOptions& options, const engine::DirectoryLock& held);
    // The same, holding the lock itself.
    explicit Server(const ServerOptions& options);
    ~Server();

    std::uint16_t port() const { return port_; }
    ServerCore& core() { return *core_; }
    // Before Run: the online rooms' matches are `authority`'s from then on.
    void HostRooms(RoomAuthority& authority);
    // Serves until SIGTERM or SIGINT (when handled) or Stop; every acknowledged write is on disk then.
    void Run();
    // Thread-safe: drains and ends Run.
    void Stop();

private:
    void Open(const ServerOptions& options);

    std::unique_ptr<engine::DirectoryLock> ownLock_;  // when no caller holds it
    std::unique_ptr<ServerCore> core_;
    std::unique_ptr<NetServer> net_;
    std::uint16_t port_ = 0;
};

}  // namespace Velkor::server
