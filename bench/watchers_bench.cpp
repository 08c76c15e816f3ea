// Six `velkor bot` devices play one TeamSoccer room while 0 or 50 watchers watch it as the
// Replays screen does: each follows the room's stream a page at a time, five seconds behind, once
// a second. Watchers must not slow the devices: `view_p50_ms`/`view_p99_ms` (a new heading on
// the device's own ship) and the server's step lateness (`step_late_p99_ms`) should not move.
#include "bench/good_devices.h"
#include "tests/server/server_process.h"
#include "tests/server/test_client.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using nlohmann::json;
using velkor::testing::ServerProcess;
using velkor::testing::TestClient;
namespace fs = std::filesystem;

constexpr int kMatchSeconds = 40;

// One watcher: signs in, finds a room under way, and follows its stream from the start.
class Watcher {
public:
    explicit Watcher(std::string url) : url_(std::move(url)) {}
    // The thread captures this, so a Watcher must stay at one address while it runs, and Stop must
    // come before destruction because destroying a joinable thread terminates the process.
    void Start() {
        thread_ = std::thread([this] { Run(); });
    }
    // Run looks at the flag between calls, so the join can wait for a call in progress and for the
    // one-second sleep.
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    std::size_t ticks() const { return ticks_; }

private:
    void Run() {
        TestClient client(url_);
        // A watcher that can't sign in ends with zero ticks and still counts in the average.
        if (!client.SignIn().value("ok", false)) return;
        std::string room;
        std::size_t from = 0;
        while (!stop_) {
            if (room.empty()) {
                const auto listed = client.Request("call", {{"name", "listOpenRooms"}});
                if (listed && listed->value("ok", false) && !(*listed)["result"]["data"]["rooms"].empty())
                    room = (*listed)["result"]["data"]["rooms"][0]["path"];
            }
            // Pages are read without a pause until next is null. The offset grows by the ticks
            // received, so pages of 50 and 20 leave it at 70 for the next round. With no room yet
            // the loop is skipped.
            for (bool more = !room.empty(); more && !stop_;) {
                const auto page = client.Request("call", {{"name", "getRoomStream"}, {"param", {{"path", room}, {"from", from}}}});
                // A failed page drops the room and the offset together, since an offset belongs to
                // one room's stream; the next round lists rooms again. ticks_ keeps its total.
                if (!page || !page->value("ok", false)) {
                    room.clear();
                    from = 0;
                    break;
                }
                const auto& data = (*page)["result"]["data"];
                from += data["ticks"].size();
                ticks_ += data["ticks"].size();
                more = !data["next"].is_null();
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
    std::string url_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> ticks_{0};
};

void BM_DevicesWithWatchers(benchmark::State& state) {
    const int watchers = static_cast<int>(state.range(0));
    const auto dir = fs::temp_directory_path() / ("velkor-watchers-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        fs::remove_all(dir);
        velkor::bench::RoomLatency view;
        std::size_t watched = 0;
        json stats;
        {
            // Both limits are raised to 1000 so that fifty watchers and six devices starting
            // together on one machine stay under them.
            ServerProcess server(dir / "data", {"--max-connections-per-address", "1000", "--max-signups-per-minute", "1000"});
            std::vector<std::unique_ptr<Watcher>> watching;
            for (int i = 0; i < watchers; ++i) {
                watching.push_back(std::make_unique<Watcher>(server.url()));
                watching.back()->Start();
            }
            const auto started = std::chrono::steady_clock::now();
            view = velkor::bench::RunSixDeviceRoom(server.url(), dir / "bots", kMatchSeconds, {});
            // Timed by hand, so server start and watcher shutdown are left out.
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            for (auto& s : watching) {
                // Stop joins the thread first, so the count read next is final.
                s->Stop();
                watched += s->ticks();
            }
            // The stats are read before the scope ends and takes the server with it. Parsing with
            // exceptions off turns a bad body into a value that is not an object, reported as -1
            // below.
            stats = json::parse(velkor::testing::HttpGet(server.port(), "/api/v1/stats").body, nullptr, false);
        }
        state.counters["view_p50_ms"] = view.ran ? view.p50Ms : -1;
        state.counters["view_p99_ms"] = view.ran ? view.p99Ms : -1;
        state.counters["view_samples"] = view.samples;
        state.counters["watcher_ticks"] = watchers ? double(watched) / watchers : 0.0;
        const bool known = stats.is_object() && stats.contains("total");
        state.counters["step_late_p99_ms"] = known ? stats["total"]["lateMs"].value("p99", -1.0) : -1.0;
        state.counters["steps_dropped"] = known ? stats["total"].value("droppedSteps", -1.0) : -1.0;
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_DevicesWithWatchers)->Arg(0)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
