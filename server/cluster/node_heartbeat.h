#pragma once

#include "server/cluster/redis_link.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Velkor::server {

// A node's presence in the cluster, on a thread and a Redis connection of its own: it announces
// itself (its id and where devices reach it) in a key that expires unless renewed, so a node
// that dies leaves within `lifetime`. Each beat also sweeps out the nodes that have expired, with
// their rooms, and reads the cluster's nodes and rooms for the stats. Redis out of reach is
// logged once and tried again at the next beat.
class NodeHeartbeat {
public:
    struct Options {
        std::string node;       // this node's id (Matchmaker::IsName)
        std::string publicUrl;  // ws:// or wss://, where devices reach it
        std::chrono::milliseconds lifetime{5000};
        std::chrono::milliseconds every{1000};
    };
    // Throws std::invalid_argument for a bad id or URL.
    NodeHeartbeat(RedisAddress address, Options options);
    // Leaves the cluster at once (the announcement is deleted), unless the node is cut off
    // (`Vanish`, for tests of a node that dies).
    ~NodeHeartbeat();
    void Vanish();

    // The cluster as the last beat read it: each node listed (live, or dead and not yet swept) with
    // its URL, the rooms it hosts and those matchmaking placed on it, their sums, and whether Redis
    // answered.
    nlohmann::json Snapshot() const;
    // How many rooms this node hosts, for its next announcements.
    void SetHostedRooms(std::size_t rooms) { hostedRooms_ = rooms; }
    // Waits until a beat after this call has reached Redis.
    void AwaitBeat();

private:
    void Run();
    void Beat(RedisLink& redis);

    RedisAddress address_;
    Options options_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    nlohmann::json snapshot_ = nlohmann::json::object();
    std::uint64_t beats_ = 0;
    std::atomic<std::size_t> hostedRooms_{0};
    bool stop_ = false, vanish_ = false;
    std::thread thread_;
};

}  // namespace Velkor::server
