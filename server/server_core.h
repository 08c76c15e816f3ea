#pragma once

#include "core/util/duration_histogram.h"
#include "server/accounts/account_store.h"
#include "server/cluster/matchmaker.h"
#include "server/cluster/node_heartbeat.h"
#include "server/limits/signup_limiter.h"
#include "server/limits/token_bucket.h"
#include "server/net/net_server.h"
#include "server/realtime/memory_tree.h"
#include "server/realtime/subscription_hub.h"
#include "server/rooms/room_authority.h"
#include "server/rooms/room_stream_hub.h"
#include "server/rooms/room_tapes.h"
#include "server/rules/access_rules.h"
#include "server/server_functions.h"
#include "server/server_options.h"
#include "server/web/page_files.h"
#include "store/sqlite/json_tree_store.h"
#include "store/sqlite/push_key.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velkor::server {

// The back end behind the sockets: connections and their limits, accounts, the database (profiles
// durable, rooms in memory), subscriptions, functions and the HTTP answers. Runs on the server's
// one thread; the network layer is NetServer.
class ServerCore : public NetHandler, public RoomWriter {
public:
    // Throws CloudError when the store can't be opened, std::runtime_error for a bad version list.
    explicit ServerCore(const ServerOptions& options);
    ~ServerCore() override;
    void Attach(NetServer& net);
    // Ends the feed of the other servers' profile writes: before the network layer goes.
    void StopFollowingOtherServers();

    void OnOpen(ConnectionId id, const std::string& address) override;
    void OnMessage(ConnectionId id, std::string text) override;
    void OnClosed(ConnectionId id, const std::string& reason) override;
    HttpAnswer OnHttpGet(const std::string& target) override;
    void OnStopRequested() override;

    // Puts what is pending on disk and answers it: once per tick, and when the server stops.
    void Tick();

    ServerFunctions& functions() { return functions_; }

    // Hands every online room to `authority` from now on: matchmaking, the seats' input and the
    // fixed step go to it, and only it writes the rooms. It outlives the core.
    void HostRooms(RoomAuthority& authority);
    void WriteRoom(const DatabasePath& path, const nlohmann::json& value) override;
    bool KeepsRoomTree(const DatabasePath& room) override;
    void WriteRoomTick(const DatabasePath& room, std::vector<std::int32_t> poses,
                       const std::vector<std::pair<std::string, nlohmann::json>>& changes) override;
    void RoomBegan(const DatabasePath& room) override;
    void ComputersSeated(const DatabasePath& room, int computers) override;
    void RoomEnded(const DatabasePath& room) override;
    void SeatGivenUp(const std::string& userId, const DatabasePath& room) override;

private:
    struct Connection {
        std::string address;
        std::string userId;
        // A connection seated by a ticket: it reaches this room's node only, never the profile.
        std::string seatRoom;
        // Messages and bytes that may still come before the rate limits.
        TokenBucket messageAllowance{0, 0, {}};
        TokenBucket bytes{0, 0, {}};
        std::uint64_t messages = 0;
        std::uint64_t errors = 0;
        // A device can fail requests as fast as it sends them: its error lines are a few a second,
        // and then one line with how many were left out.
        TokenBucket errorLines{10, 5, {}};
        std::uint64_t unloggedErrors = 0;
    };
    // A refused or failed request: the code and text the device is answered with.
    struct RequestError {
        std::string code;
        std::string message;
    };
    // An answer held until the tick's writes are on disk; `failed` goes out instead if they don't get there.
    struct Held {
        ConnectionId connection;
        std::string answer;
        std::string failed;
    };

    nlohmann::json Dispatch(ConnectionId id, Connection& c, const std::string& op, const nlohmann::json& request);
    nlohmann::json SignIn(ConnectionId id, Connection& c, const nlohmann::json& request);
    // In a cluster: the ticket another node gave for a seat in a room of this one.
    nlohmann::json JoinWithTicket(Connection& c, const nlohmann::json& request);
    // In a cluster: the seat the cluster's matchmaking gives, here or on the node that hosts it.
    nlohmann::json ClusterSeatFor(const Caller& caller, int mode, const nlohmann::json& seat);
    // A matchmaking change in Redis for a room of this node; one that fails is logged, not thrown:
    // the room plays on, and the directory drops it with this node at the latest.
    void TellCluster(const char* what, const std::function<void(Matchmaker&)>& change);
    // A seat the cluster gave that this node could not seat; a full room is offered no more.
    void GiveSeatBack(const std::string& account, const std::string& room, bool roomFull);
    nlohmann::json SetDisplayName(Connection& c, const nlohmann::json& request);
    nlohmann::json Get(Connection& c, const nlohmann::json& request);
    nlohmann::json Set(Connection& c, const nlohmann::json& request);
    nlohmann::json Update(Connection& c, const nlohmann::json& request);
    nlohmann::json Push(Connection& c, const nlohmann::json& request);
    nlohmann::json Query(Connection& c, const nlohmann::json& request);
    nlohmann::json Subscribe(ConnectionId id, Connection& c, const nlohmann::json& request);
    nlohmann::json Unsubscribe(ConnectionId id, const nlohmann::json& request);
    nlohmann::json Call(Connection& c, const nlohmann::json& request);

    // Refuses, before anything is written, writes that would take the account's profile past its quota.
    void CheckQuota(const Connection& c, const std::vector<std::pair<DatabasePath, const nlohmann::json*>>& writes);
    DatabasePath PathOf(const Connection& c, const nlohmann::json& request, Access access, const char* member = "path");
    nlohmann::json Read(const DatabasePath& path);
    void Write(const DatabasePath& path, const nlohmann::json& value);
    // Empty when the message may be read; else why the connection is closed.
    std::string AllowMessage(Connection& c, std::size_t bytes);
    void Answer(ConnectionId id, std::string text, std::string failed);
    // A message in the compact form: a device's acknowledgement of a room frame.
    void OnCompactMessage(ConnectionId id, Connection& c, std::string_view bytes);
    void RequestErrorLine(ConnectionId id, Connection& c, const RequestError& e);
    void UnloggedErrorsLine(ConnectionId id, Connection& c);
    void ScheduleTick();
    void ScheduleRoomStep();
    void StepRooms();
    // The step handed to the room threads is done: it is published, and what was held runs.
    void FinishRoomStep(std::uint64_t step);
    // Waits for the step on the room threads, if one is under way, and finishes it.
    void SettleRoomStep();
    void AfterRoomStep(std::chrono::steady_clock::time_point began);
    void AddStepLateness(std::chrono::steady_clock::time_point now, std::size_t rooms);
    // How late the room steps start against their fixed timeline: a log line now and then while
    // rooms are open, one at the end, and GET /api/v1/stats.
    void ReportRoomSteps(bool final);
    HttpAnswer RoomStats() const;
    // In a cluster: its nodes and rooms as this node's heartbeat last read them.
    void AddClusterStats(nlohmann::json& stats) const;
    // The profiles other servers of the cluster change reach this server's subscribers.
    void FollowOtherServers();
    void JoinCluster();
    void AnnounceHostedRooms();
    void WriteFrom(Connection& c, const DatabasePath& path, const nlohmann::json& value);
    // The rooms at, above or below `path` whose trees were left behind are rebuilt whole.
    void FreshenRooms(const DatabasePath& path);

    ServerOptions options_;
    NetServer* net_ = nullptr;
    std::unique_ptr<TreeStore> ownedStore_;
    TreeStore& store_;
    std::unique_ptr<TreeStore::Follower> otherServersWrites_;  // in a cluster: what the other servers write
    std::unique_ptr<NodeHeartbeat> heartbeat_;                 // in a cluster: this node's presence
    std::unique_ptr<Matchmaker> matchmaker_;                   // in a cluster: on the server's thread
    std::string nodeId_;
    AccountStore accounts_;
    SignupLimiter signups_;
    MemoryTree rooms_;
    std::set<std::string> staleRooms_;  // open rooms nobody followed as JSON: their trees lag behind
    AccessRules rules_;
    SubscriptionHub subscriptions_;
    RoomStreamHub roomStreams_;  // the rooms' compact form, beside the JSON subscriptions
    RoomTapes roomTapes_;        // each room's whole stream, for its replays and its watchers
    ServerFunctions functions_;
    PushKeyGenerator pushKeys_;
    std::string versionsJson_;
    std::optional<PageFiles> page_;
    std::unordered_map<ConnectionId, Connection> connections_;
    std::vector<Held> held_;
    RoomAuthority* authority_ = nullptr;
    std::chrono::steady_clock::time_point nextRoomStep_;
    // A step under way on the room threads, and what came in meanwhile that needs the rooms.
    bool roomStepInFlight_ = false;
    std::uint64_t roomStepNumber_ = 0;
    std::chrono::steady_clock::time_point roomStepBegan_;
    std::size_t roomStepRooms_ = 0;
    std::vector<std::function<void()>> heldForRooms_;
    std::vector<RoomAuthority::StepThread> lastStepThreads_;
    // In all: each step's latest thread. Since the start, and since the last log line.
    DurationHistogram stepLateness_, windowLateness_;
    struct ThreadLateness {
        DurationHistogram total, window;
        std::size_t windowRooms = 0;  // the most rooms it stepped at once since the last log line
        nlohmann::json lastWindow;
    };
    std::vector<ThreadLateness> threadLateness_;               // by room thread
    std::uint64_t droppedSteps_ = 0, windowDroppedSteps_ = 0;  // given up to catch up with the timeline
    std::chrono::steady_clock::time_point windowStart_;
    std::size_t windowRooms_ = 0;                          // the most rooms open at once since the last log line
    nlohmann::json lastWindow_;                            // the figures of the last log line
    std::unordered_map<std::string, int> openPerAccount_;  // connections signed in to each account
    struct AddressBudget {
        int connections = 0;
        TokenBucket bytes;
    };
    std::unordered_map<std::string, AddressBudget> addresses_;  // of the connections open
    std::chrono::steady_clock::time_point nextAddressSweep_;
    bool stopping_ = false;
    bool tickScheduled_ = false;
    std::chrono::steady_clock::time_point lastTick_;
};

}  // namespace Velkor::server
