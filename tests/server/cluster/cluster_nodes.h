#pragma once

#include "tests/server/server_process.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velkor::testing {

// Real `velkor server` nodes of one cluster on the shared test PostgreSQL (a database of their
// own) and Redis, each started with `extraArgs` besides; waits until each sees them all live.
// Throws std::runtime_error when they can't start.
std::vector<std::unique_ptr<ServerProcess>> StartClusterNodes(const std::filesystem::path& dir, int count,
                                                              const std::vector<std::string>& extraArgs = {});
// The node's stats, null when it answers none.
nlohmann::json NodeStats(const ServerProcess& node);
// The node's id in the cluster, as its stats name it.
std::string NodeId(const ServerProcess& node);

}  // namespace velkor::testing
