// What a server does as one node of a cluster: the profile database's changes made through the
// other nodes, its presence in the cluster's Redis, and the seats its matchmaking hands out.
#include "engine/log/log.h"
#include "engine/util/url_secrets.h"
#include "server/cluster/node_heartbeat.h"
#include "server/server_core.h"
#include "store/link/protocol_version.h"
#include "store/sqlite/push_key.h"

#include <charconv>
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
    o.node = nodeId_ = "node-" + RandomIdentifier(12);
    o.publicUrl = options_.publicUrl;
    o.lifetime = options_.heartbeatLifetime;
    o.every = std::max(std::chrono::milliseconds(10), options_.heartbeatLifetime / 5);
    heartbeat_ = std::make_unique<NodeHeartbeat>(RedisAddress::Parse(options_.clusterUrl), o);
    matchmaker_ = std::make_unique<Matchmaker>(RedisAddress::Parse(options_.clusterUrl));
    engine::Log::Info("[Server:Cluster] {0} reached at {1}, in the cluster at {2}", o.node, o.publicUrl,
                      engine::WithoutPassword(options_.clusterUrl));
}

void ServerCore::AnnounceHostedRooms() {
    if (!heartbeat_ || !net_ || stopping_) return;
    // Copied on the server's thread, where the rooms are, for the heartbeat's thread to send.
    heartbeat_->SetHostedRooms(authority_ ? authority_->roomCount() : 0);
    net_->After(std::max(std::chrono::milliseconds(10), options_.heartbeatLifetime / 5), [this] { AnnounceHostedRooms(); });
}

nlohmann::json ServerCore::ClusterSeatFor(const Caller& caller, int mode, const nlohmann::json& seat) {
    // Computer players may have taken a room's last seats since this node last told the cluster:
    // such a room is offered no more, and matchmaking is asked again.
    constexpr int kTries = 3;
    for (int attempt = 1;; ++attempt) {
        const ClusterSeat taken = matchmaker_->TakeSeat(caller.userId, std::to_string(mode), authority_->SeatsOf(mode));
        if (taken.node != nodeId_) {
            if (taken.nodeUrl.empty()) throw std::runtime_error("the server that hosts the room announced no address");
            return {{"node", taken.nodeUrl}, {"ticket", taken.ticket}, {"schema", kRoomSchema}};
        }
        // The room is here: the ticket is spent at once, so nobody else can show it.
        matchmaker_->Redeem(taken.ticket);
        try {
            auto joined = authority_->JoinNamed(caller.userId, caller.address, mode, seat, taken.room);
            return {{"path", joined.path}, {"room", std::move(joined.room)}, {"schema", kRoomSchema}};
        } catch (const RoomFull&) {
            GiveSeatBack(caller.userId, taken.room, true);
            if (attempt == kTries) throw;
        } catch (const std::runtime_error&) {
            GiveSeatBack(caller.userId, taken.room, false);
            throw;
        }
    }
}

void ServerCore::GiveSeatBack(const std::string& account, const std::string& room, bool roomFull) {
    // The seat the cluster counted is not taken here: it is free for the next, unless the room is full.
    TellCluster("a seat not taken", [&](Matchmaker& m) {
        m.Leave(account, room);
        if (roomFull) m.StopOffering(room);
    });
}

nlohmann::json ServerCore::JoinWithTicket(Connection& c, const nlohmann::json& request) {
    const auto member = [&](const char* name) { return request.contains(name) ? request[name] : nlohmann::json(); };
    const nlohmann::json protocol = member("protocol");
    if (!protocol.is_null() && !(protocol.is_number_integer() && protocol.get<std::int64_t>() == kProtocolVersion))
        throw RequestError{kUnsupportedVersionCode,
                           "this server speaks protocol " + std::to_string(kProtocolVersion) + ": update the game"};
    if (!matchmaker_ || !authority_) throw RequestError{"bad_request", "this server is not a node of a cluster"};
    if (!c.userId.empty()) throw RequestError{"bad_request", "this connection holds an account or a seat already"};
    const nlohmann::json ticket = member("ticket");
    if (!ticket.is_string() || !Matchmaker::IsName(ticket.get<std::string>()))
        throw RequestError{"bad_request", "\"ticket\" is the ticket matchmaking gave"};
    std::optional<TicketSeat> seat;
    try {
        seat = matchmaker_->Redeem(ticket.get<std::string>());
    } catch (const ClusterUnavailable& e) {
        throw RequestError{"unavailable", e.what()};
    }
    // The ticket itself is never quoted back, nor logged.
    if (!seat) throw RequestError{"denied", "the ticket was used already, has expired or is not one this cluster gave"};
    if (seat->node != nodeId_) throw RequestError{"denied", "the ticket is for a room another server hosts"};
    int mode = 0;
    const auto& text = seat->mode;
    if (const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), mode);
        error != std::errc() || end != text.data() + text.size())
        throw RequestError{"denied", "the ticket names no mode"};
    const nlohmann::json asked = member("seat").is_object() ? member("seat") : nlohmann::json::object();
    RoomAuthority::Seat joined;
    try {
        joined = authority_->JoinNamed(seat->account, c.address, mode, asked, seat->room);
    } catch (const RoomFull& e) {
        GiveSeatBack(seat->account, seat->room, true);
        throw RequestError{kRoomFullCode, e.what()};
    } catch (const std::runtime_error& e) {
        GiveSeatBack(seat->account, seat->room, false);
        throw RequestError{"failed", e.what()};
    }
    c.userId = seat->account;
    c.seatRoom = joined.path;
    if (++openPerAccount_[c.userId] == 1) authority_->Returned(c.userId);
    engine::Log::Info("[Server:Cluster] {0} seated by ticket in room {1}", c.userId, seat->room);
    return {{"userId", c.userId}, {"path", joined.path}, {"room", std::move(joined.room)}, {"schema", kRoomSchema}, {"protocol", kProtocolVersion}};
}

void ServerCore::TellCluster(const char* what, const std::function<void(Matchmaker&)>& change) {
    if (!matchmaker_) return;
    try {
        change(*matchmaker_);
    } catch (const std::exception& e) {
        engine::Log::Error("[Server:Cluster] the cluster's directory did not hear of {0}: {1}", what, e.what());
    }
}

void ServerCore::RoomBegan(const DatabasePath& room) {
    TellCluster("a match begun", [&](Matchmaker& m) { m.StopOffering(room.keys().back()); });
}

void ServerCore::RoomEnded(const DatabasePath& room) {
    TellCluster("a match ended", [&](Matchmaker& m) { m.CloseRoom(room.keys().back()); });
}

void ServerCore::ComputersSeated(const DatabasePath& room, int computers) {
    TellCluster("computer players seated", [&](Matchmaker& m) { m.SeatComputers(room.keys().back(), computers); });
}

void ServerCore::SeatGivenUp(const std::string& userId, const DatabasePath& room) {
    TellCluster("a seat given up", [&](Matchmaker& m) { m.Leave(userId, room.keys().back()); });
}

void ServerCore::AddClusterStats(nlohmann::json& stats) const {
    if (heartbeat_) stats["cluster"] = heartbeat_->Snapshot();
}

}  // namespace Velkor::server
