// How many rooms one server holds with the p99 of its room steps' lateness under one step (20 ms),
// on one room thread and on N, side by side in one run: rooms of six devices, and rooms of one
// device whose five other seats computer pilots fly. The server is the real program with every
// thread pinned to the server's cores, as `taskset -a -p` pins it; the devices run on the other
// cores. Rooms are added a tenth at a time until the steps are late; the rooms found are the last
// count that was not. On a shared machine, give the server cores of its own:
//   VELKOR_BENCH_SERVER_CORES=11-14 velkor_bench --benchmark_filter=RoomsWithinAStep
// N is VELKOR_BENCH_ROOM_THREADS, by default one per server core.
#include "bench/pinned_servers.h"
#include "engine/log/log.h"
#include "tests/server/server_process.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using velkor::bench::Found;
using velkor::testing::ServerProcess;
namespace fs = std::filesystem;

// One server of `threads` room threads, every thread of it pinned to the server's cores.
Found Search(const fs::path& dir, int threads, bool sixDevices, const std::vector<int>& serverCores, int from) {
    const fs::path data = dir / ("data-" + std::to_string(threads) + (sixDevices ? "-six" : "-one"));
    fs::remove_all(data);
    std::vector<std::string> args = {"--room-threads", std::to_string(threads)};
    for (auto& arg : velkor::bench::UnlimitedRoomArgs(2)) args.push_back(std::move(arg));
    ServerProcess server(data, args);
    const std::string label = std::string(sixDevices ? "six devices" : "one device ") + ", " + std::to_string(threads) +
                              (threads == 1 ? " thread " : " threads");
    const Found found = velkor::bench::SearchRooms(
        {&server}, [&] { velkor::bench::PinProcess(server.pid(), serverCores); },
        serverCores, sixDevices, from, 2 * threads, label);
    server.Terminate();
    return found;
}

// Arg: rooms of six devices (1) or of one device and five computer pilots (0).
void BM_RoomsWithinAStepOnOneThreadAndOnN(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    const bool sixDevices = state.range(0) == 1;
    const std::vector<int> cores = velkor::bench::ServerCores(4);
    const char* asked = std::getenv("VELKOR_BENCH_ROOM_THREADS");
    const int n = asked && *asked ? std::atoi(asked) : static_cast<int>(cores.size());
    const auto dir = fs::temp_directory_path() / ("velkor-room-threads-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("VELKOR_RESOURCES", velkor::bench::LongMatchSettings(dir).c_str(), 1);
    const std::string coreList = velkor::bench::CoreList(cores);
    for (auto _ : state) {
        std::printf("rooms of %s, server on cores %s:\n", sixDevices ? "six devices" : "one device and five computer pilots",
                    coreList.c_str());
        const Found one = Search(dir, 1, sixDevices, cores, 30);
        // From a little under what one thread held: more threads hold no fewer.
        const Found many = Search(dir, n, sixDevices, cores, std::max(30, one.rooms * 4 / 5));
        const double ratio = one.rooms > 0 ? static_cast<double>(many.rooms) / one.rooms : 0;
        std::printf(
            "rooms found: 1 thread %d (p99 %.2f ms, %.0f MB); %d threads %d (p99 %.2f ms, %.0f MB, by thread %s): "
            "%.2fx, goal %.2fx %s\n",
            one.rooms, one.p99Ms, one.rssMb, n, many.rooms, many.p99Ms, many.rssMb, velkor::bench::Spread(many.perThread).c_str(), ratio,
            0.8 * n, ratio >= 0.8 * n ? "met" : "MISSED");
        std::fflush(stdout);
        state.counters["rooms_1_thread"] = one.rooms;
        state.counters["rooms_n_threads"] = many.rooms;
        state.counters["threads"] = n;
        state.counters["ratio"] = ratio;
        state.counters["goal_met"] = ratio >= 0.8 * n ? 1 : 0;
    }
    ::unsetenv("VELKOR_RESOURCES");
    fs::remove_all(dir);
}
BENCHMARK(BM_RoomsWithinAStepOnOneThreadAndOnN)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
