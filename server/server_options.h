#pragma once

#include "server/net/net_server.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace Velkor::server {

struct ServerOptions {
    std::string bind = "127.0.0.1";
    std::uint16_t port = 8080;  // 0: any free port (the one bound is printed)
    std::filesystem::path dataDir;
    // Where profiles and accounts live: empty for the embedded file in dataDir, else the
    // postgresql:// URL of the database a cluster of servers shares.
    std::string storeUrl;
    // In a cluster: its Redis (redis://HOST:PORT or unix:/path), and the ws:// URL devices reach
    // this server at. A node's announcement lives this long unless renewed.
    std::string clusterUrl;
    std::string publicUrl;
    std::chrono::milliseconds heartbeatLifetime{5000};
    std::optional<std::filesystem::path> versionsFile;  // the version list GET /api/v1/versions answers
    std::optional<std::filesystem::path> playDir;       // the browser's page, answered at /play/
    NetLimits net;
    double maxMessagesPerSecond = 400;  // per connection, over any one second
    // What a connection may send, in bytes a second: a person's device sends a few kilobytes a
    // second and a whole profile now and then. The devices of one address share
    // kAddressShare times as much, so reconnecting does not start afresh.
    double maxBytesPerSecond = 1024 * 1024;
    static constexpr double kAddressShare = 8;
    // Anonymous sign-ups each make an account: a person never needs more than a few.
    double maxSignupsPerMinute = 30;  // per address
    // Changes reach subscribers, and profile writes the disk, at most this often.
    std::chrono::milliseconds tick{10};
    bool roomWritesOpen = false;
    // Fixed steps every hosted room takes per step length: above 1 only to play matches faster
    // than real time (tests, load runs).
    int roomStepsPerTick = 1;
    // How often the room steps' lateness is logged and its last window's figures renewed.
    std::chrono::milliseconds stepReportEvery{10000};
    bool handleSignals = true;
};

// The room threads a server runs with none asked for: every core but one, which the network keeps.
inline std::size_t DefaultRoomThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 2 ? cores - 1 : 1;
}

}  // namespace Velkor::server
