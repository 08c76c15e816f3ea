// What a server does as one node of a cluster: the profile database's changes made through the
// other nodes, and its presence in the cluster's Redis.
#include "engine/log/log.h"
#include "engine/util/url_secrets.h"
#include "server/cluster/node_heartbeat.h"
#include "server/server_core.h"
#include "store/sqlite/push_key.h"

#include <stdexcept>

namespace Velkor::server {

void ServerCore::Attach(NetServer& net) {
    net_ = &net;
    FollowOtherServers();
    AnnounceHostedRooms();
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

void ServerCore::JoinCluster() {
    if (options_.clusterUrl.empty()) return;
    // The nodes share the accounts and profiles, or a device's profile would depend on its node.
    if (options_.storeUrl.empty()) throw std::invalid_argument("a node of a cluster keeps its profiles in --store postgresql://...");
    NodeHeartbeat::Options o;
    o.node = "node-" + RandomIdentifier(12);
    o.publicUrl = options_.publicUrl;
    o.lifetime = options_.heartbeatLifetime;
    o.every = std::max(std::chrono::milliseconds(10), options_.heartbeatLifetime / 5);
    heartbeat_ = std::make_unique<NodeHeartbeat>(RedisAddress::Parse(options_.clusterUrl), o);
    engine::Log::Info("[Server:Cluster] {0} reached at {1}, in the cluster at {2}", o.node, o.publicUrl,
                      engine::WithoutPassword(options_.clusterUrl));
}

void ServerCore::AnnounceHostedRooms() {
    if (!heartbeat_ || !net_ || stopping_) return;
    // Copied on the server's thread, where the rooms are, for the heartbeat's thread to send.
    heartbeat_->SetHostedRooms(authority_ ? authority_->roomCount() : 0);
    net_->After(std::max(std::chrono::milliseconds(10), options_.heartbeatLifetime / 5), [this] { AnnounceHostedRooms(); });
}

void ServerCore::AddClusterStats(nlohmann::json& stats) const {
    if (heartbeat_) stats["cluster"] = heartbeat_->Snapshot();
}

}  // namespace Velkor::server
