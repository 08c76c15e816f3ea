#include "tests/server/cluster/cluster_nodes.h"

#include "tests/server/server_process.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <thread>

namespace {

using nlohmann::json;
using velkor::testing::HttpGet;
using velkor::testing::NodeStats;
using velkor::testing::ServerProcess;
using velkor::testing::StartClusterNodes;
using velkor::testing::TempDir;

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
    try {
        nodes = StartClusterNodes(dir.path(), 3);
    } catch (const std::exception& e) {
        FAIL() << "the cluster did not start: " << e.what();
    }
    std::set<std::string> urls;
    for (const auto& node : nodes) urls.insert(node->url());
    for (const auto& node : nodes) EXPECT_EQ(HttpGet(node->port(), "/healthz").status, 200);
    // What a node's stats show comes with its next beats; the test waits for them.
    const auto awaitListed = [&](const ServerProcess& node, const std::set<std::string>& live, std::size_t listed) {
        for (json stats = NodeStats(node);; stats = NodeStats(node)) {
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
    EXPECT_EQ(NodeStats(*nodes[0])["cluster"].value("reachable", false), true);
}

}  // namespace
