// The server's cost of hosting online rooms: one fixed step of every room, each a soccer match in
// play with one person and five computer seats, on one room thread or several, and the bytes of
// the changes it publishes. Run pinned: taskset -c 11-14 velkor_bench --benchmark_filter=RoomHostStep
#include "engine/log/log.h"
#include "scenes/hosting/room_host.h"
#include "scenes/hosting/room_scratch.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace Velkor;
using nlohmann::json;

struct CountingWriter : server::RoomWriter {
    std::size_t bytes = 0;
    std::size_t writes = 0;
    void WriteRoom(const DatabasePath& path, const json& value) override {
        bytes += path.text().size() + value.dump().size();
        ++writes;
    }
};

void BM_RoomHostStep(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    const auto dir = std::filesystem::temp_directory_path() / ("velkor-room-bench-" + std::to_string(::getpid()));
    {
        RoomHost::Options options;
        options.workDir = dir;
        options.maxRoomsPerAddress = options.maxRooms;
        options.readyWait = std::chrono::hours(1);  // the person gets ready when every room is open
        options.threads = static_cast<std::size_t>(state.range(1));
        RoomHost host(options);
        CountingWriter writer;
        host.Attach(writer);
        const int rooms = static_cast<int>(state.range(0));
        // Each room fills with computer seats and waits at Ready for its person, who then gets
        // ready in every room at once; the matches are in play when the measure starts.
        std::vector<std::pair<std::string, std::string>> people;  // user, room node
        for (int r = 0; r < rooms; ++r) {
            const std::string user = "person-" + std::to_string(r);
            people.emplace_back(user, host.JoinOrMake(user, "device", static_cast<int>(GameMode::TeamSoccer), json::object()).path);
            for (int i = 0; i < 150; ++i) host.Step();
        }
        for (const auto& [user, room] : people)
            for (int s = 0; s < 6; ++s)
                host.Input(user, DatabasePath::Parse(room + "/players/" + std::to_string(s) + "/inputEvents/0"),
                           {{"type", 2}, {"json", "{\"type\":2}"}});
        for (int i = 0; i < 300; ++i) host.Step();
        writer.bytes = writer.writes = 0;
        std::size_t steps = 0;
        for (auto _ : state) {
            host.Step();
            ++steps;
        }
        state.counters["rooms"] = static_cast<double>(host.roomCount());
        state.counters["bytesPerRoomStep"] = static_cast<double>(writer.bytes) / static_cast<double>(steps * rooms);
        state.counters["writesPerRoomStep"] = static_cast<double>(writer.writes) / static_cast<double>(steps * rooms);
    }
    std::filesystem::remove_all(dir);
}
// Args: rooms, room threads. 500 steps: ten seconds of play, short of any match's end.
BENCHMARK(BM_RoomHostStep)
    ->Args({1, 1})
    ->Args({8, 1})
    ->Args({32, 1})
    ->Args({96, 1})
    ->Args({96, 3})
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

// Opening a room: its application's start-up and the match scene, on the server's thread. Its
// files in a directory on disk (0) or where the server keeps them (1).
void BM_RoomOpen(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    const auto dir = std::filesystem::temp_directory_path() / ("velkor-room-open-bench-" + std::to_string(::getpid()));
    {
        RoomHost::Options options;
        options.workDir = state.range(0) ? RoomScratchDir(dir) : dir / "rooms";
        options.maxRooms = options.maxRoomsPerAddress = 100000;
        RoomHost host(options);
        int n = 0;
        for (auto _ : state) {
            // Each person lands in a room of their own: the one before is full of them already.
            for (int s = 0; s < 6; ++s)
                host.JoinOrMake("person-" + std::to_string(n++), "device", static_cast<int>(GameMode::TeamSoccer), json::object());
        }
        state.counters["rooms"] = static_cast<double>(host.roomCount());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RoomOpen)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
