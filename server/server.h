#pragma once

#include "server/server_options.h"

#include <cstdint>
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
    // Opens the store and binds; throws std::runtime_error (or CloudError) with a one-line reason.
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
    std::unique_ptr<engine::DirectoryLock> lock_;  // one server per data directory: two would interleave writes
    std::unique_ptr<ServerCore> core_;
    std::unique_ptr<NetServer> net_;
    std::uint16_t port_ = 0;
};

}  // namespace Velkor::server
