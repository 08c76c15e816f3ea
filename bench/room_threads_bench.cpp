// How many rooms one server holds with the p99 of its room steps' lateness under one step (20 ms),
// on one room thread and on N, side by side in one run: rooms of six devices, and rooms of one
// device whose five other seats computer pilots fly. The server is the real program with every
// thread pinned to the server's cores, as `taskset -a -p` pins it; the devices run on the other
// cores. Rooms are added a tenth at a time until the steps are late; the rooms found are the last
// count that was not. On a shared machine, give the server cores of its own:
//   VELKOR_BENCH_SERVER_CORES=11-14 velkor_bench --benchmark_filter=RoomsWithinAStep
// N is VELKOR_BENCH_ROOM_THREADS, by default one per server core.
#include "bench/good_devices.h"
#include "bench/room_follower.h"
#include "engine/log/log.h"
#include "tests/server/server_process.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sched.h>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using nlohmann::json;
using velkor::bench::RoomFollower;
using velkor::testing::ServerProcess;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDodgeBall = 3;
constexpr int kSeats = 6;
constexpr double kStepMs = 20.0;
constexpr int kMaxRooms = 1500;
constexpr auto kWindow = std::chrono::seconds(2);  // the server's report window, asked for below

// "11-14" or "3,5,7-9"; empty: the last four cores this process may use, the rest left to the devices.
std::vector<int> ServerCores() {
    std::vector<int> cores;
    if (const char* text = std::getenv("VELKOR_BENCH_SERVER_CORES"); text && *text) {
        std::stringstream in(text);
        for (std::string part; std::getline(in, part, ',');) {
            const auto dash = part.find('-');
            const int from = std::stoi(part.substr(0, dash)), to = dash == std::string::npos ? from : std::stoi(part.substr(dash + 1));
            for (int c = from; c <= to; ++c) cores.push_back(c);
        }
        return cores;
    }
    cpu_set_t allowed;
    sched_getaffinity(0, sizeof allowed, &allowed);
    for (int c = CPU_SETSIZE - 1; c >= 0 && cores.size() < 4 && CPU_COUNT(&allowed) > static_cast<int>(cores.size()) + 1; --c)
        if (CPU_ISSET(c, &allowed)) cores.insert(cores.begin(), c);
    return cores;
}

cpu_set_t SetOf(const std::vector<int>& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cores) CPU_SET(c, &set);
    return set;
}

// Every thread of the process on `cores`, as `taskset -a -p` does.
void PinProcess(pid_t pid, const std::vector<int>& cores) {
    const cpu_set_t set = SetOf(cores);
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec))
        sched_setaffinity(std::stoi(task.path().filename().string()), sizeof set, &set);
}

// This thread, and so every device thread it starts, off the server's cores.
class DevicesOffTheServersCores {
public:
    explicit DevicesOffTheServersCores(const std::vector<int>& serverCores) {
        sched_getaffinity(0, sizeof all_, &all_);
        cpu_set_t others = all_;
        for (int c : serverCores) CPU_CLR(c, &others);
        if (CPU_COUNT(&others) > 0) sched_setaffinity(0, sizeof others, &others);
    }
    ~DevicesOffTheServersCores() { sched_setaffinity(0, sizeof all_, &all_); }

private:
    cpu_set_t all_;
};

// The shipped settings with DodgeBall's clock at an hour, so no match ends during the run.
fs::path LongMatchSettings(const fs::path& dir) {
    const fs::path settings = dir / "settings";
    fs::remove_all(settings);
    fs::copy(ServerProcess::Program().parent_path() / "settings", settings, fs::copy_options::recursive);
    std::ifstream in(settings / "DodgeBallSettings.json");
    json dodgeBall = json::parse(in);
    dodgeBall["playTime"] = 3600.0;
    std::ofstream(settings / "DodgeBallSettings.json") << dodgeBall.dump(2);
    return settings;
}

struct Found {
    int rooms = 0;
    double p99Ms = 0;
    std::vector<int> perThread;  // rooms on each room thread at that count
    double rssMb = 0;
};

struct Window {
    int rooms = 0;
    double p99Ms = -1;
    std::int64_t dropped = 0;
    std::vector<int> perThread;
};

Window LastWindow(const ServerProcess& server) {
    const auto reply = velkor::testing::HttpGet(server.port(), "/api/v1/stats");
    const json stats = json::parse(reply.body, nullptr, false);
    Window w;
    if (!stats.is_object() || !stats["lastWindow"].contains("lateMs")) return w;
    w.rooms = stats["lastWindow"].value("rooms", 0);
    w.p99Ms = stats["lastWindow"]["lateMs"].value("p99", -1.0);
    w.dropped = stats["lastWindow"].value("droppedSteps", 0);
    for (const auto& t : stats["threads"]) w.perThread.push_back(t.value("rooms", 0));
    return w;
}

// Adds rooms until a window's p99 lateness reaches a step; answers the last count below it.
Found Search(const fs::path& dir, int threads, bool sixDevices, const std::vector<int>& serverCores, int from) {
    const fs::path data = dir / ("data-" + std::to_string(threads) + (sixDevices ? "-six" : "-one"));
    fs::remove_all(data);
    ServerProcess server(data, {"--room-threads", std::to_string(threads), "--ready-wait-seconds", "0.1",
                                "--max-rooms-per-address", "100000", "--max-rooms-per-thread", "100000", "--max-connections-per-address", "1000000",
                                "--max-signups-per-minute", "1000000000", "--step-report-seconds",
                                std::to_string(std::chrono::duration<double>(kWindow).count())});
    PinProcess(server.pid(), serverCores);
    DevicesOffTheServersCores devicesElsewhere(serverCores);
    std::vector<std::unique_ptr<RoomFollower>> devices;
    Found found;
    for (int target = from; target <= kMaxRooms; target += std::max(2 * threads, target / 10)) {
        const std::size_t first = devices.size();
        while (static_cast<int>(devices.size()) < target * kSeats) {
            devices.push_back(std::make_unique<RoomFollower>(server.url(), true, kDodgeBall));
            // Six in a row fill one room while it waits for people.
            if (devices.size() % kSeats == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const auto deadline = Clock::now() + std::chrono::seconds(120);
        bool all = false;
        while (!all && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            all = true;
            for (std::size_t i = first; i < devices.size(); ++i) all = all && devices[i]->following;
        }
        if (!all) {
            std::printf("  the devices for %d rooms did not all get a room in two minutes: the search stops\n", target);
            break;
        }
        if (!sixDevices) {
            // One device stays in each new room; the others hang up once it is under way, and
            // computer pilots fly their seats as they fly every seat that never says ready.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            std::set<std::string> kept;
            for (std::size_t i = first; i < devices.size(); ++i)
                if (devices[i] && !kept.insert(devices[i]->room()).second) devices[i].reset();
        }
        PinProcess(server.pid(), serverCores);  // any thread started since
        // Two whole windows after the last device came, so the last one read is all at this count;
        // then the next. The machine may be shared: a count holds when either window is under a
        // step (a server past its rooms is late in every window).
        std::this_thread::sleep_for(2 * kWindow + std::chrono::milliseconds(500));
        Window w = LastWindow(server);
        std::this_thread::sleep_for(kWindow);
        if (const Window next = LastWindow(server); next.p99Ms >= 0 && (w.p99Ms < 0 || next.p99Ms < w.p99Ms)) w = next;
        std::printf("  %s, %d thread%s: %4d rooms, p99 %6.2f ms late, %lld steps dropped\n", sixDevices ? "six devices" : "one device ",
                    threads, threads == 1 ? " " : "s", w.rooms, w.p99Ms, static_cast<long long>(w.dropped));
        std::fflush(stdout);
        if (w.p99Ms < 0 || w.p99Ms >= kStepMs || w.dropped > 0) break;
        found = {w.rooms, w.p99Ms, w.perThread, velkor::bench::MemoryOf(server.pid()).rssMb};
    }
    devices.clear();
    server.Terminate();
    return found;
}

std::string Spread(const std::vector<int>& perThread) {
    std::string text;
    for (int n : perThread) text += (text.empty() ? "" : "/") + std::to_string(n);
    return text;
}

// Arg: rooms of six devices (1) or of one device and five computer pilots (0).
void BM_RoomsWithinAStepOnOneThreadAndOnN(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    const bool sixDevices = state.range(0) == 1;
    const std::vector<int> cores = ServerCores();
    const char* asked = std::getenv("VELKOR_BENCH_ROOM_THREADS");
    const int n = asked && *asked ? std::atoi(asked) : static_cast<int>(cores.size());
    const auto dir = fs::temp_directory_path() / ("velkor-room-threads-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("VELKOR_RESOURCES", LongMatchSettings(dir).c_str(), 1);
    std::string coreList;
    for (int c : cores) coreList += (coreList.empty() ? "" : ",") + std::to_string(c);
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
            one.rooms, one.p99Ms, one.rssMb, n, many.rooms, many.p99Ms, many.rssMb, Spread(many.perThread).c_str(), ratio,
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
