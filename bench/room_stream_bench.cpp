// Six-device DodgeBall rooms on a server pinned to one core, every device following its room in
// the compact form (acknowledging each frame) or as JSON deltas, side by side: what each device
// receives and how late the room steps start. The seats never say ready, so computer pilots fly
// them all, as in a match of six people. Every socket stays on the loopback.
#include "bench/room_follower.h"
#include "engine/log/log.h"
#include "scenes/hosting/room_host.h"
#include "server/server.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <pthread.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace Velkor;
using nlohmann::json;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDodgeBall = 3;

// The server's thread alone on the last core this process may use; the devices on the others.
struct PinnedServer {
    PinnedServer(const fs::path& dir, RoomHost& host) {
        CPU_ZERO(&all);
        pthread_getaffinity_np(pthread_self(), sizeof all, &all);
        int core = 0;
        for (int c = CPU_SETSIZE - 1; c >= 0; --c)
            if (CPU_ISSET(c, &all)) {
                core = c;
                break;
            }
        cpu_set_t others = all;
        CPU_CLR(core, &others);
        if (CPU_COUNT(&others) > 0) pthread_setaffinity_np(pthread_self(), sizeof others, &others);
        server::ServerOptions o;
        o.port = 0;
        o.dataDir = dir;
        o.handleSignals = false;
        o.maxMessagesPerSecond = 1e9;
        o.net.maxConnectionsPerAddress = 100000;
        o.maxSignupsPerMinute = 1e9;
        srv = std::make_unique<server::Server>(o);
        srv->HostRooms(host);
        thread = std::thread([this] { srv->Run(); });
        pthread_setname_np(thread.native_handle(), "velkor-server");  // to tell it apart in top and perf
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        pthread_setaffinity_np(thread.native_handle(), sizeof one, &one);
    }
    ~PinnedServer() {
        srv->Stop();
        thread.join();
        pthread_setaffinity_np(pthread_self(), sizeof all, &all);
    }
    // GET on the loopback, answered with the body; empty when it could not be read.
    std::string Get(const std::string& target) const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(srv->port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string answer;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const std::string request = "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
            if (::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
                char buffer[4096];
                for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
            }
        }
        ::close(fd);
        const auto body = answer.find("\r\n\r\n");
        return body == std::string::npos ? std::string() : answer.substr(body + 4);
    }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(srv->port()); }

    cpu_set_t all;
    std::unique_ptr<server::Server> srv;
    std::thread thread;
};

// Arg 0: the form (0 JSON deltas, 1 compact); arg 1: six-device rooms.
void BM_SixDeviceRoomsOnOneCore(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    const bool compact = state.range(0) == 1;
    const int rooms = static_cast<int>(state.range(1));
    const auto dir = fs::temp_directory_path() / ("velkor-stream-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (auto _ : state) {
        RoomHost::Options options;
        options.workDir = dir / "rooms";
        options.maxRooms = 1000;
        options.maxRoomsPerAddress = 1000;
        options.readyWait = std::chrono::milliseconds(0);
        RoomHost host(options);
        PinnedServer server(dir / "data", host);
        std::vector<std::unique_ptr<velkor::bench::RoomFollower>> devices;
        for (int i = 0; i < rooms * 6; ++i) {
            devices.push_back(std::make_unique<velkor::bench::RoomFollower>(server.url(), compact, kDodgeBall));
            // Six in a row fill one room while it waits for people.
            if (i % 6 == 5) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const auto deadline = Clock::now() + std::chrono::seconds(120);
        for (bool all = false; !all && Clock::now() < deadline;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            all = true;
            for (const auto& d : devices) all = all && d->following;
        }
        // One whole window of the server's step report during play: it reports every 10 s.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const auto before = velkor::bench::Received(devices);
        const auto started = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(21));
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        const auto after = velkor::bench::Received(devices);
        const json stats = json::parse(server.Get("/api/v1/stats"), nullptr, false);
        const double perDevice = seconds * static_cast<double>(devices.size());
        state.counters["bytesPerDeviceSecond"] = static_cast<double>(after.bytesReceived - before.bytesReceived) / perDevice;
        state.counters["messagesPerDeviceSecond"] =
            static_cast<double>(after.messagesReceived - before.messagesReceived) / perDevice;
        if (stats.is_object() && stats["lastWindow"].contains("lateMs")) {
            state.counters["rooms"] = stats["lastWindow"].value("rooms", 0);
            state.counters["p99LateMs"] = stats["lastWindow"]["lateMs"].value("p99", -1.0);
            state.counters["droppedSteps"] = stats["lastWindow"].value("droppedSteps", 0);
        }
        devices.clear();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SixDeviceRoomsOnOneCore)
    ->ArgsProduct({{0, 1}, {90, 150, 200, 250}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
