#include "tests/server/cluster/cluster_stores.h"
#include "tests/server/server_process.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <thread>

namespace {

using nlohmann::json;
using velkor::testing::ClusterStores;
using velkor::testing::HttpGet;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;

json Stats(const ServerProcess& node) {
    const auto reply = HttpGet(node.port(), "/api/v1/stats");
    return reply.status == 200 ? json::parse(reply.body, nullptr, false) : json();
}

// The live nodes a node's stats name, with the URL each announced.
std::set<std::string> LiveUrls(const json& stats) {
    std::set<std::string> urls;
    if (!stats.is_object() || !stats.contains("cluster")) return urls;
    for (const auto& node : stats["cluster"].value("nodes", json::array()))
        if (node.value("live", false)) urls.insert(node.value("url", ""));
    return urls;
}

TEST(ClusterNodes, ThreeNodesSeeEachOtherAndANodeKilledLeavesTheirDirectoryOnceItsHeartbeatExpires) {
    TempDir dir;
    std::vector<std::unique_ptr<ServerProcess>> nodes;
    std::set<std::string> urls;
    try {
        const std::string database = ClusterStores::Shared().NewDatabase();
        for (const char* name : {"a", "b", "c"}) {
            const auto port = ServerProcess::FreePort();
            const std::string url = "ws://127.0.0.1:" + std::to_string(port);
            urls.insert(url);
            nodes.push_back(std::make_unique<ServerProcess>(
                dir.path() / name / "data",
                std::vector<std::string>{"--store", database, "--cluster", ClusterStores::Shared().redisUrl(),
                                         "--public-url", url, "--heartbeat-ms", "500"},
                port));
        }
    } catch (const std::exception& e) {
        FAIL() << "the cluster did not start: " << e.what();
    }
    for (const auto& node : nodes) EXPECT_EQ(HttpGet(node->port(), "/healthz").status, 200);
    // What a node's stats show comes with its next beats; the test waits for them.
    const auto awaitListed = [&](const ServerProcess& node, const std::set<std::string>& live, std::size_t listed) {
        for (json stats = Stats(node);; stats = Stats(node)) {
            if (LiveUrls(stats) == live && stats["cluster"]["nodes"].size() == listed) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    for (const auto& node : nodes) awaitListed(*node, urls, 3);

    const std::string killed = nodes[2]->url();
    nodes[2]->Kill();  // no farewell: its announcement expires
    urls.erase(killed);
    // Swept out of the directory, not only marked as dead.
    for (int i = 0; i < 2; ++i) awaitListed(*nodes[i], urls, 2);
    EXPECT_EQ(Stats(*nodes[0])["cluster"].value("reachable", false), true);
}

}  // namespace
