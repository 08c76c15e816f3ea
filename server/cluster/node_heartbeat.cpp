/*
 * One thread repeats a beat: announce this node, sweep out expired ones, read the cluster's state
 * into a snapshot, then sleep until the next beat or a stop. The mutex guards the snapshot, the
 * beat count and the stop flags, and is never held while Redis is being asked, so Snapshot doesn't
 * wait on the network. The condition variable serves both ways: it wakes the thread to stop and
 * wakes AwaitBeat when a beat is done.
 */
#include "server/cluster/node_heartbeat.h"

#include "engine/log/log.h"
#include "server/cluster/cluster_scripts.h"
#include "server/cluster/matchmaker.h"

namespace Velkor::server {

NodeHeartbeat::NodeHeartbeat(RedisAddress address, Options options)
    : address_(std::move(address)), options_(std::move(options)) {
    if (!Matchmaker::IsName(options_.node)) throw std::invalid_argument("a node's id is letters, digits, - and _");
    if (!options_.publicUrl.starts_with("ws://") && !options_.publicUrl.starts_with("wss://"))
        throw std::invalid_argument("--public-url is the ws:// or wss:// URL devices reach this server at");
    // Started last, once the options have passed: a throw above leaves no thread behind, and every
    // field Run uses is already built.
    thread_ = std::thread([this] { Run(); });
}

NodeHeartbeat::~NodeHeartbeat() {
    {
        // Set under the mutex so the thread can't miss it between testing stop_ and going to
        // sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void NodeHeartbeat::Vanish() {
    {
        std::lock_guard lock(mutex_);
        // With vanish_ set, Run returns without deleting the key, so other nodes see this one go
        // only when its lifetime runs out. The destructor later finds nothing to join.
        stop_ = vanish_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

nlohmann::json NodeHeartbeat::Snapshot() const {
    std::lock_guard lock(mutex_);
    return snapshot_;
}

void NodeHeartbeat::AwaitBeat() {
    std::unique_lock lock(mutex_);
    // Waits for two counts, since a beat already under way may have sent its data before this
    // call. Called at 7, it returns at 9: beat 8 may be the old one, beat 9 began afterwards.
    // Failed beats don't count; stopping ends the wait.
    const auto after = beats_ + 1;
    changed_.wait(lock, [&] { return beats_ > after || stop_; });
}

void NodeHeartbeat::Run() {
    RedisLink redis(address_);
    bool reachable = true;
    std::unique_lock lock(mutex_);
    while (!stop_) {
        lock.unlock();
        try {
            Beat(redis);
            if (!reachable) engine::Log::Info("[Server:Cluster] Redis answers again");
            reachable = true;
        } catch (const std::exception& e) {
            if (reachable) engine::Log::Error("[Server:Cluster] can't announce this node: {0}", e.what());
            reachable = false;
            std::lock_guard relock(mutex_);
            // Only the flag changes: the nodes and sums of the last good beat stay in the
            // snapshot.
            snapshot_["reachable"] = false;
        }
        lock.lock();
        if (reachable) ++beats_;
        changed_.notify_all();
        changed_.wait_for(lock, options_.every, [&] { return stop_; });
    }
    if (vanish_) return;
    lock.unlock();
    try {
        redis.Command({"DEL", "velkor:node:" + options_.node});
        // The node is still listed but its key is gone, so this sweep removes its rooms now and
        // not at another node's next beat.
        redis.Command({"EVAL", kSweepScript, "0"});
    } catch (const std::exception&) {
        // It expires by itself.
    }
}

void NodeHeartbeat::Beat(RedisLink& redis) {
    const std::string announcement =
        nlohmann::json{{"node", options_.node}, {"url", options_.publicUrl}, {"hosting", hostedRooms_.load()}}.dump();
    // The key is written before the node is listed, or a sweep in between would take it for dead.
    // Both are written at every beat, which brings back a node that was swept while cut off.
    redis.Command({"SET", "velkor:node:" + options_.node, announcement, "PX", std::to_string(options_.lifetime.count())});
    redis.Command({"SADD", "velkor:nodes", options_.node});
    redis.Command({"EVAL", kSweepScript, "0"});
    // The cluster for the stats. What another node announced is outside data: only a URL and a
    // count of the expected kinds are taken from it.
    nlohmann::json nodes = nlohmann::json::array();
    std::int64_t hosting = 0, matchmade = 0;
    const auto listed = redis.Command({"SMEMBERS", "velkor:nodes"});
    for (const auto& node : listed.elements) {
        if (node.kind != RedisReply::Kind::Text || !Matchmaker::IsName(node.text)) continue;
        const auto placed = redis.Command({"SCARD", "velkor:node-rooms:" + node.text});
        const auto said = redis.Command({"GET", "velkor:node:" + node.text});
        const auto parsed = said.kind == RedisReply::Kind::Text ? nlohmann::json::parse(said.text, nullptr, false) : nlohmann::json();
        const std::string url = AnnouncedUrl(said);
        // A missing, negative or fractional count is taken as 0, so one odd announcement can't
        // spoil the sums.
        const std::int64_t itsRooms = parsed.is_object() && parsed.contains("hosting") && parsed["hosting"].is_number_unsigned()
                                          ? parsed["hosting"].get<std::int64_t>()
                                          : 0;
        nodes.push_back({{"node", node.text},
                         {"live", said.kind == RedisReply::Kind::Text},
                         {"url", url.empty() ? nlohmann::json() : nlohmann::json(url)},
                         {"rooms", itsRooms},
                         {"matchmadeRooms", placed.integer}});
        hosting += itsRooms;
        matchmade += placed.integer;
    }
    std::lock_guard lock(mutex_);
    snapshot_ = {{"reachable", true},
                 {"node", options_.node},
                 {"nodes", std::move(nodes)},
                 {"rooms", hosting},
                 {"matchmadeRooms", matchmade}};
}

}  // namespace Velkor::server
