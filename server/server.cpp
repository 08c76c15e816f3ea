/*
 * Wires the directory lock, the core and the network layer together and takes them down in the
 * order their dependencies demand.
 */
#include "server/server.h"

#include "engine/io/directory_lock.h"
#include "server/net/net_server.h"
#include "server/server_core.h"

#include <system_error>

namespace Velkor::server {

Server::Server(const ServerOptions& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) throw std::runtime_error("can't use the data directory " + options.dataDir.string() + ": " + ec.message());
    // Taken before the core is made, because the core's constructor opens the store in this
    // directory.
    lock_ = std::make_unique<engine::DirectoryLock>(options.dataDir);
    core_ = std::make_unique<ServerCore>(options);
    net_ = std::make_unique<NetServer>(*core_, options.net);
    core_->Attach(*net_);
    port_ = net_->Listen(options.bind, options.port);
    if (options.handleSignals) net_->HandleStopSignals();
}

Server::~Server() {
    // The network layer was built on the core, so it goes first.
    net_.reset();
    core_.reset();  // the store closes before the directory is let go
}

void Server::HostRooms(RoomAuthority& authority) { core_->HostRooms(authority); }

void Server::Run() {
    net_->Run();
    core_->Tick();  // writes that came in while the connections closed
}

void Server::Stop() {
    // Posted, so the core is not touched from the caller's thread.
    net_->Post([this] { core_->OnStopRequested(); });
}

}  // namespace Velkor::server
