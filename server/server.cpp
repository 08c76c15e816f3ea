/*
 * Joins the core and the network layer and fixes the order they start and end in. Open builds the
 * core first, because the network layer holds a reference to it, and attaches the two before
 * listening; the destructor takes them down in reverse.
 */
#include "server/server.h"

#include "engine/io/directory_lock.h"
#include "server/net/net_server.h"
#include "server/server_core.h"

#include <system_error>

namespace Velkor::server {

std::unique_ptr<engine::DirectoryLock> Server::LockDataDir(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) throw std::runtime_error("can't use the data directory " + dataDir.string() + ": " + ec.message());
    return std::make_unique<engine::DirectoryLock>(dataDir);
}

Server::Server(const ServerOptions& options, const engine::DirectoryLock&) { Open(options); }

// The lock is taken in the initializer, so Open finds the directory already held.
Server::Server(const ServerOptions& options) : ownLock_(LockDataDir(options.dataDir)) { Open(options); }

void Server::Open(const ServerOptions& options) {
    core_ = std::make_unique<ServerCore>(options);
    net_ = std::make_unique<NetServer>(*core_, options.net);
    core_->Attach(*net_);
    port_ = net_->Listen(options.bind, options.port);
    if (options.handleSignals) net_->HandleStopSignals();
}

Server::~Server() {
    core_->StopFollowingOtherServers();
    net_.reset();
    core_.reset();  // the store closes before the directory is let go (when this server holds it)
}

void Server::HostRooms(RoomAuthority& authority) { core_->HostRooms(authority); }

void Server::Run() {
    net_->Run();
    // Commits a write group still open and sends its held answers.
    core_->Tick();  // writes that came in while the connections closed
}

void Server::Stop() {
    // Posted so that the core is touched on the thread in Run, not the caller's.
    net_->Post([this] { core_->OnStopRequested(); });
}

}  // namespace Velkor::server
