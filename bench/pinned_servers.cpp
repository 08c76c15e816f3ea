/*
 * Finds how many rooms a group of server processes can carry on cores of their own. The search
 * pins the servers, moves its own thread off their cores, then adds devices in growing rounds and
 * reads each server's statistics over HTTP until steps run late or are dropped. The settings copy
 * and the argument list prepare the servers and have to be in place when they start. The waits in
 * the search are built on a fixed report window, so the servers must be started with that same
 * length.
 */
#include "bench/pinned_servers.h"

#include "bench/good_devices.h"
#include "bench/room_follower.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

namespace velkor::bench {
namespace {

using nlohmann::json;
using testing::ServerProcess;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDodgeBall = 3;
constexpr int kSeats = 6;
// The search stops here even if the servers still keep up; at six seats a room that is 9000
// devices.
constexpr int kMaxRooms = 1500;
constexpr auto kWindow = std::chrono::seconds(2);  // the servers' report window (UnlimitedRoomArgs)

cpu_set_t SetOf(const std::vector<int>& cores) {
    cpu_set_t set;
    // A local cpu_set_t starts with undefined contents, so it has to be cleared before cores are
    // added.
    CPU_ZERO(&set);
    for (int c : cores) CPU_SET(c, &set);
    return set;
}

}  // namespace

std::vector<int> ServerCores(std::size_t count) {
    std::vector<int> cores;
    // The variable overrides count entirely. "3,5,7-9" gives 3, 5, 7, 8, 9; a part that does not
    // start with a number makes std::stoi throw.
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
    // Takes cores from the highest down and inserts at the front, so the list comes out ascending.
    // With cores 0 to 3 allowed and a count of 4 it stops at 1, 2, 3, leaving core 0 to the
    // devices. With a single core allowed the list is empty.
    for (int c = CPU_SETSIZE - 1; c >= 0 && cores.size() < count && CPU_COUNT(&allowed) > static_cast<int>(cores.size()) + 1; --c)
        if (CPU_ISSET(c, &allowed)) cores.insert(cores.begin(), c);
    return cores;
}

std::string CoreList(const std::vector<int>& cores) {
    std::string list;
    for (int c : cores) list += (list.empty() ? "" : ",") + std::to_string(c);
    return list;
}

void PinProcess(pid_t pid, const std::vector<int>& cores) {
    const cpu_set_t set = SetOf(cores);
    std::error_code ec;
    // Linux sets affinity per thread, so each entry under task is pinned by its own id. Threads
    // started later by a pinned thread inherit its cores; a thread that ended meanwhile just makes
    // its call fail.
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec))
        sched_setaffinity(std::stoi(task.path().filename().string()), sizeof set, &set);
}

DevicesOffTheServersCores::DevicesOffTheServersCores(const std::vector<int>& serverCores) {
    // The mask is kept for the destructor, which restores the calling thread only, so the object
    // must be destroyed on the thread that made it.
    sched_getaffinity(0, sizeof all_, &all_);
    cpu_set_t others = all_;
    for (int c : serverCores) CPU_CLR(c, &others);
    // When the servers take every allowed core there is nowhere to move to, and the thread keeps
    // its mask.
    if (CPU_COUNT(&others) > 0) sched_setaffinity(0, sizeof others, &others);
}

DevicesOffTheServersCores::~DevicesOffTheServersCores() { sched_setaffinity(0, sizeof all_, &all_); }

fs::path LongMatchSettings(const fs::path& dir) {
    const fs::path settings = dir / "settings";
    // The old copy has to go first, because fs::copy without an overwrite option fails on files
    // that already exist.
    fs::remove_all(settings);
    fs::copy(ServerProcess::Program().parent_path() / "settings", settings, fs::copy_options::recursive);
    std::ifstream in(settings / "DodgeBallSettings.json");
    json dodgeBall = json::parse(in);
    dodgeBall["playTime"] = 3600.0;
    // The settings are already parsed into memory, so the file can be overwritten. The temporary
    // stream is flushed and closed at the end of this statement, before the path is returned.
    std::ofstream(settings / "DodgeBallSettings.json") << dodgeBall.dump(2);
    return settings;
}

std::vector<std::string> UnlimitedRoomArgs(double windowSeconds) {
    return {"--ready-wait-seconds", "0.1", "--max-rooms-per-address", "100000", "--max-rooms-per-thread", "100000",
            "--max-connections-per-address", "1000000", "--max-signups-per-minute", "1000000000", "--step-report-seconds",
            std::to_string(windowSeconds)};
}

Window LastWindow(const std::vector<ServerProcess*>& servers) {
    Window all;
    for (const auto* server : servers) {
        const auto reply = testing::HttpGet(server->port(), "/api/v1/stats");
        const json stats = json::parse(reply.body, nullptr, false);
        // One server without figures voids the whole answer: the p99 of -1 tells the caller that
        // nothing was measured, where a partial sum would look like a good result.
        if (!stats.is_object() || !stats["lastWindow"].contains("lateMs")) return {};
        all.rooms += stats["lastWindow"].value("rooms", 0);
        // The slowest server decides: 3.1 and 7.4 give 7.4, not an average.
        all.p99Ms = std::max(all.p99Ms, stats["lastWindow"]["lateMs"].value("p99", -1.0));
        all.dropped += stats["lastWindow"].value("droppedSteps", 0);
        for (const auto& t : stats["threads"]) all.perThread.push_back(t.value("rooms", 0));
        // A server that lists no room threads is entered as one thread holding all its rooms.
        if (stats["threads"].empty()) all.perThread.push_back(stats["lastWindow"].value("rooms", 0));
    }
    return all;
}

Found SearchRooms(const std::vector<ServerProcess*>& servers, const std::function<void()>& pin, const std::vector<int>& serverCores,
                  bool sixDevices, int from, int minStep, const std::string& label) {
    pin();
    // Must come before the devices are created, so that their threads inherit the mask. Being
    // declared first, it is also destroyed after them.
    DevicesOffTheServersCores devicesElsewhere(serverCores);
    std::vector<std::unique_ptr<RoomFollower>> devices;
    Found found;
    // From 100 with a minimum step of 5 the targets run 100, 110, 121, 133; from 20 the minimum
    // applies and the next is 25.
    for (int target = from; target <= kMaxRooms; target += std::max(minStep, target / 10)) {
        // Marks where this round's devices begin; earlier ones already have their rooms and are
        // not waited for or thinned out again.
        const std::size_t first = devices.size();
        while (static_cast<int>(devices.size()) < target * kSeats) {
            // The servers in turn, as `velkor bot --server A,B,C` spreads its devices; six in a row
            // fill one room while it waits for people.
            devices.push_back(std::make_unique<RoomFollower>(servers[devices.size() % servers.size()]->url(), true, kDodgeBall));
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
            int following = 0, gaveUp = 0;
            for (std::size_t i = first; i < devices.size(); ++i) {
                following += devices[i]->following;
                gaveUp += devices[i]->gaveUp;
            }
            std::printf(
                "  the devices for %d rooms did not all get a room in two minutes (%d of %zu did, %d were refused "
                "every room): the search stops\n",
                target, following, devices.size() - first, gaveUp);
            break;
        }
        if (!sixDevices) {
            // One device stays in each new room; the others hang up once it is under way, and
            // computer pilots fly their seats as they fly every seat that never says ready.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            std::set<std::string> kept;
            // The first device seen in a room stays and later ones of the same room are reset.
            // Their empty slots remain in the vector, so its size still stands for six seats per
            // room and the next target adds the right number.
            for (std::size_t i = first; i < devices.size(); ++i)
                if (devices[i] && !kept.insert(devices[i]->room()).second) devices[i].reset();
        }
        pin();
        // Two whole windows after the last device came, so the last one read is all at this count;
        // then the next. The machine may be shared: a count holds when either window is under a
        // step (servers past their rooms are late in every window).
        std::this_thread::sleep_for(2 * kWindow + std::chrono::milliseconds(500));
        Window w = LastWindow(servers);
        std::this_thread::sleep_for(kWindow);
        // The better of the two windows is taken whole, with its own room and drop counts: 24 ms
        // followed by 11 ms gives 11. A window without figures loses to one that has them.
        if (const Window later = LastWindow(servers); later.p99Ms >= 0 && (w.p99Ms < 0 || later.p99Ms < w.p99Ms)) w = later;
        std::printf("  %s: %4d rooms, p99 %6.2f ms late, %lld steps dropped\n", label.c_str(), w.rooms, w.p99Ms,
                    static_cast<long long>(w.dropped));
        std::fflush(stdout);
        // Leaving before found is updated makes the answer the last count that held. If the first
        // round already fails, the result keeps its zeros.
        if (w.p99Ms < 0 || w.p99Ms >= kStepMs || w.dropped > 0) break;
        double rss = 0;
        for (const auto* server : servers) rss += MemoryOf(server->pid()).rssMb;
        found = {w.rooms, w.p99Ms, w.perThread, rss};
    }
    return found;
}

std::string Spread(const std::vector<int>& perThread) {
    std::string text;
    for (int n : perThread) text += (text.empty() ? "" : "/") + std::to_string(n);
    return text;
}

}  // namespace velkor::bench
