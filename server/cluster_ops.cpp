// What a server does as one of a cluster that shares its profile database.
#include "engine/log/log.h"
#include "server/server_core.h"

namespace Velkor::server {

void ServerCore::Attach(NetServer& net) {
    net_ = &net;
    FollowOtherServers();
}

void ServerCore::FollowOtherServers() {
    // The feed's thread only posts: the subscriptions are the server thread's.
    otherServersWrites_ = store_.FollowOthers([this](const DatabasePath& path) {
        net_->Post([this, path] {
            subscriptions_.Changed(path);
            ScheduleTick();
        });
    });
}

void ServerCore::StopFollowingOtherServers() { otherServersWrites_.reset(); }

}  // namespace Velkor::server
