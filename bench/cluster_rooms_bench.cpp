// How many rooms three nodes of a cluster on one machine hold against one node on the same cores,
// with the p99 of their room steps' lateness under one step, side by side in one run: rooms of six
// devices, and rooms of one device whose five other seats computer pilots fly. By default the one
// node has six cores and five room threads, and each of the three two of those cores and one room
// thread, every thread pinned as `taskset -a -p` pins it; the devices take the nodes in turn, as
// `velkor bot --server A,B,C` does, on the other cores. PostgreSQL and Redis are the tests' own,
// started in a temporary folder. On a shared machine, give the servers cores of their own:
//   VELKOR_BENCH_SERVER_CORES=9-14 velkor_bench --benchmark_filter=ThreeNodes
#include "bench/pinned_servers.h"
#include "engine/log/log.h"
#include "server/cluster/redis_link.h"
#include "tests/server/cluster/cluster_stores.h"
#include "tests/server/server_process.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using velkor::bench::Found;
using velkor::testing::ClusterStores;
using velkor::testing::ServerProcess;
namespace fs = std::filesystem;

// `nodes` nodes of one cluster on a database and directory of their own, the cores shared out
// among them evenly.
Found Search(const fs::path& dir, int nodes, bool sixDevices, const std::vector<int>& cores, int from) {
    auto& stores = ClusterStores::Shared();
    Velkor::server::RedisLink(Velkor::server::RedisAddress::Parse(stores.redisUrl())).Command({"FLUSHALL"});
    const std::string database = stores.NewDatabase();
    const std::size_t share = cores.size() / static_cast<std::size_t>(nodes);
    const int roomThreads = nodes == 1 ? std::max(1, static_cast<int>(cores.size()) - 1) : 1;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::vector<std::vector<int>> pins;
    for (int n = 0; n < nodes; ++n) {
        const auto port = ServerProcess::FreePort();
        std::vector<std::string> args = {"--store", database, "--cluster", stores.redisUrl(), "--public-url",
                                         "ws://127.0.0.1:" + std::to_string(port), "--room-threads", std::to_string(roomThreads)};
        for (auto& arg : velkor::bench::UnlimitedRoomArgs(2)) args.push_back(std::move(arg));
        const fs::path data = dir / ("data-" + std::to_string(nodes) + "-" + std::to_string(n));
        fs::remove_all(data);
        servers.push_back(std::make_unique<ServerProcess>(data, args, port));
        pins.emplace_back(cores.begin() + static_cast<std::ptrdiff_t>(n * share),
                          n + 1 == nodes ? cores.end() : cores.begin() + static_cast<std::ptrdiff_t>((n + 1) * share));
    }
    std::vector<ServerProcess*> all;
    for (auto& s : servers) all.push_back(s.get());
    const auto pin = [&] {
        for (std::size_t n = 0; n < servers.size(); ++n) velkor::bench::PinProcess(servers[n]->pid(), pins[n]);
    };
    const std::string label = std::string(sixDevices ? "six devices" : "one device ") + ", " + std::to_string(nodes) +
                              (nodes == 1 ? " node " : " nodes") + " of " + std::to_string(roomThreads) + " room thread" +
                              (roomThreads == 1 ? "" : "s");
    const Found found = velkor::bench::SearchRooms(all, pin, cores, sixDevices, from, 2 * static_cast<int>(cores.size()), label);
    for (auto& s : servers) s->Terminate();
    return found;
}

// Arg: rooms of six devices (1) or of one device and five computer pilots (0).
void BM_RoomsWithinAStepOnThreeNodesAndOnOne(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    const bool sixDevices = state.range(0) == 1;
    const std::vector<int> cores = velkor::bench::ServerCores(6);
    if (cores.size() < 3) {
        state.SkipWithError("three nodes take three cores at least");
        return;
    }
    const auto dir = fs::temp_directory_path() / ("velkor-cluster-rooms-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("VELKOR_RESOURCES", velkor::bench::LongMatchSettings(dir).c_str(), 1);
    for (auto _ : state) {
        std::printf("rooms of %s, servers on cores %s:\n", sixDevices ? "six devices" : "one device and five computer pilots",
                    velkor::bench::CoreList(cores).c_str());
        try {
            const Found one = Search(dir, 1, sixDevices, cores, 30);
            const Found three = Search(dir, 3, sixDevices, cores, std::max(30, one.rooms * 4 / 5));
            const double ratio = one.rooms > 0 ? static_cast<double>(three.rooms) / one.rooms : 0;
            std::printf("rooms found: 1 node %d (p99 %.2f ms, %.0f MB); 3 nodes %d (p99 %.2f ms, %.0f MB, by node %s): %.2fx\n",
                        one.rooms, one.p99Ms, one.rssMb, three.rooms, three.p99Ms, three.rssMb,
                        velkor::bench::Spread(three.perThread).c_str(), ratio);
            std::fflush(stdout);
            state.counters["rooms_1_node"] = one.rooms;
            state.counters["rooms_3_nodes"] = three.rooms;
            state.counters["ratio"] = ratio;
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
    ::unsetenv("VELKOR_RESOURCES");
    fs::remove_all(dir);
}
BENCHMARK(BM_RoomsWithinAStepOnThreeNodesAndOnOne)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
