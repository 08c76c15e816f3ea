/*
 * Launches server processes that share one new database and one Redis, and reads their state over
 * HTTP from the stats endpoint. StartClusterNodes starts the processes one by one, then polls the
 * stats of each until it lists at least `count` live nodes, so callers get a cluster whose members
 * already know each other. Both that wait and NodeId rest on NodeStats and take an answer without
 * a "cluster" part as knowing nothing yet.
 */
#include "tests/server/cluster/cluster_nodes.h"

#include "tests/server/cluster/cluster_stores.h"

#include <stdexcept>
#include <thread>

namespace velkor::testing {

using nlohmann::json;

json NodeStats(const ServerProcess& node) {
    const auto reply = HttpGet(node.port(), "/api/v1/stats");
    // Parsed without exceptions: a malformed body gives a discarded value, which fails the
    // callers' is_object() checks just as null does.
    return reply.status == 200 ? json::parse(reply.body, nullptr, false) : json();
}

std::string NodeId(const ServerProcess& node) {
    const json stats = NodeStats(node);
    return stats.is_object() && stats.contains("cluster") ? stats["cluster"].value("node", "") : "";
}

std::vector<std::unique_ptr<ServerProcess>> StartClusterNodes(const std::filesystem::path& dir, int count,
                                                              const std::vector<std::string>& extraArgs) {
    const std::string database = ClusterStores::Shared().NewDatabase();
    std::vector<std::unique_ptr<ServerProcess>> nodes;
    for (int n = 0; n < count; ++n) {
        const auto port = ServerProcess::FreePort();
        std::vector<std::string> args{"--store", database, "--cluster", ClusterStores::Shared().redisUrl(), "--public-url",
                                      "ws://127.0.0.1:" + std::to_string(port), "--heartbeat-ms", "500"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        nodes.push_back(std::make_unique<ServerProcess>(dir / ("node" + std::to_string(n)) / "data", args, port));
    }
    // Matchmaking places rooms on the live nodes it knows: each must have announced itself.
    const auto live = [&](const ServerProcess& node) {
        const json stats = NodeStats(node);
        // Each live entry adds 1: with a count of 2, a node that lists only itself gives 1 and is
        // asked again.
        int seen = 0;
        if (stats.is_object() && stats.contains("cluster"))
            for (const auto& listed : stats["cluster"].value("nodes", json::array())) seen += listed.value("live", false);
        return seen >= count;
    };
    for (const auto& node : nodes)
        while (!live(*node)) {
            if (!node->running()) throw std::runtime_error("a node ended: " + node->Log());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    return nodes;
}

}  // namespace velkor::testing
