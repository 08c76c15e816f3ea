// The server on one core: small room writes fanned out to subscribers, and durable profile writes
// from many devices beside the embedded store's own rate. Every socket stays on the loopback.
#include "core/json/json_form.h"
#include "engine/log/log.h"
#include "profile/user/user_data.h"
#include "server/server.h"
#include "services/remote_cloud/ws_client.h"
#include "store/sqlite/json_tree_store.h"
#include "tests/server/cluster/cluster_stores.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace Velkor;
using nlohmann::json;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How long the devices write before the counters are read, in both benchmarks that run a server.
constexpr auto kRun = std::chrono::seconds(3);

// Makes an empty directory under the temp folder. The name keeps the benchmarks of one process
// apart and the process id keeps processes apart; the caller removes the directory when done.
fs::path FreshDir(const std::string& name) {
    const auto dir = fs::temp_directory_path() / ("velkor-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Puts the server's thread alone on the last core this process may use, and the calling thread
// (and so every device thread it starts afterwards) on the others, so the figures are per core.
class OneCoreForTheServer {
public:
    OneCoreForTheServer() {
        CPU_ZERO(&all_);
        pthread_getaffinity_np(pthread_self(), sizeof all_, &all_);
        for (int c = CPU_SETSIZE - 1; c >= 0; --c)
            if (CPU_ISSET(c, &all_)) {
                core_ = c;
                break;
            }
        cpu_set_t others = all_;
        CPU_CLR(core_, &others);
        if (CPU_COUNT(&others) > 0) pthread_setaffinity_np(pthread_self(), sizeof others, &others);
    }
    ~OneCoreForTheServer() { pthread_setaffinity_np(pthread_self(), sizeof all_, &all_); }
    void Pin(std::thread& server) const {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core_, &one);
        pthread_setaffinity_np(server.native_handle(), sizeof one, &one);
    }
    int core() const { return core_; }

private:
    cpu_set_t all_;
    int core_ = 0;
};

// A server on its own thread, as `velkor server` runs it.
struct RunningServer {
    explicit RunningServer(const fs::path& dir, bool roomWrites, const std::string& storeUrl = "") {
        server::ServerOptions o;
        o.port = 0;
        o.dataDir = dir;
        o.storeUrl = storeUrl;
        o.handleSignals = false;
        o.roomWritesOpen = roomWrites;
        o.maxMessagesPerSecond = 1e9;
        o.maxBytesPerSecond = 1e12;
        o.net.maxConnectionsPerAddress = 100000;
        o.maxSignupsPerMinute = 1e9;  // every device signs up anew, all from the loopback
        srv = std::make_unique<server::Server>(o);
        thread = std::thread([this] { srv->Run(); });
        pthread_setname_np(thread.native_handle(), "velkor-server");  // to tell it apart in top and perf
        cores.Pin(thread);
    }
    ~RunningServer() {
        srv->Stop();
        thread.join();
    }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(srv->port()); }
    OneCoreForTheServer cores;
    std::unique_ptr<server::Server> srv;
    std::thread thread;
};

// One device that signs in and then keeps `window` requests made by `next` in flight.
class Device {
public:
    // Sets up the sign-in handshake. When the socket opens, the handler keeps the connection's
    // generation for later sends and asks to sign in under id 0. The answer with id 0 brings the
    // user id, and requests made by next are numbered from 1, so the two cannot be confused.
    Device(const std::string& url, int window, std::function<json(std::int64_t n, const std::string& userId)> next)
        : window_(window), next_(std::move(next)) {
        WsClient::Handlers h;
        h.onOpen = [this](std::uint64_t gen) {
            generation_ = gen;
            client_->Send(gen, R"({"id":0,"op":"signIn"})");
        };
        h.onMessage = [this](std::string text) { OnMessage(text); };
        WsClient::Options options;
        // With no second connection, inFlight_ never has to account for requests lost with an
        // earlier one.
        options.reconnect = false;
        client_ = std::make_unique<WsClient>(*WsUrl::Parse(url), std::move(h), options);
        // Started only once client_ is assigned, because the open handler sends through that
        // pointer.
        client_->Start();
    }
    // Stopping here, in the destructor's body, happens while every member still exists. The mutex
    // and counters declared after client_ are destroyed before it, and the handlers use them.
    ~Device() { client_->Stop(); }

    // Sends the first window of requests; after that each answer triggers the next one. Call it
    // once signedIn is true: before that FillLocked sends nothing, and the sign-in answer does not
    // start the flow by itself.
    void Go() {
        go_ = true;
        Fill();
    }
    // A refused request counts in errors and in acknowledged too, so errors is a part of
    // acknowledged and not an addition to it.
    std::atomic<std::int64_t> acknowledged{0}, events{0}, errors{0};
    std::atomic<bool> signedIn{false};

private:
    void OnMessage(const std::string& text) {
        // Events are told by their first characters and counted without parsing. This relies on
        // "event" being the first key, with no space before it.
        if (text.rfind(R"({"event")", 0) == 0) {
            ++events;
            return;
        }
        // Parsing with exceptions turned off yields a discarded value for malformed text, so such
        // a message is dropped instead of throwing out of the handler.
        const json m = json::parse(text, nullptr, false);
        if (m.is_discarded()) return;
        // A message with no id yields null here, which does not equal 0, so it is not mistaken for
        // the sign-in answer.
        if (m.value("id", json()) == 0) {
            // The id is stored before signedIn is set. FillLocked checks that atomic flag before
            // it reads userId_, so a caller's thread that sees true also sees the finished string.
            userId_ = m["result"].value("userId", "");
            signedIn = true;
            return;
        }
        if (!m.value("ok", false)) ++errors;
        ++acknowledged;
        std::lock_guard lock(mutex_);
        // The answered request frees one slot and FillLocked uses it at once, which keeps the
        // number of requests in flight at window_.
        --inFlight_;
        FillLocked();
    }
    void Fill() {
        std::lock_guard lock(mutex_);
        FillLocked();
    }
    // Call with mutex_ held, as it changes sent_ and inFlight_. It tops the window up: a window of
    // 32 sends 32 requests on Go and then one per answer, while a window of 1 waits for each
    // answer before the next request.
    void FillLocked() {
        if (!go_ || !signedIn) return;
        while (inFlight_ < window_) {
            json r = next_(++sent_, userId_);
            r["id"] = sent_;
            ++inFlight_;
            client_->Send(generation_, r.dump());
        }
    }

    int window_;
    std::function<json(std::int64_t, const std::string&)> next_;
    std::unique_ptr<WsClient> client_;
    std::uint64_t generation_ = 0;
    std::string userId_;
    std::atomic<bool> go_{false};
    std::mutex mutex_;  // Go runs on the caller's thread, answers on the I/O thread
    std::int64_t sent_ = 0;
    int inFlight_ = 0;
};

// Polls every 10 ms, up to 1000 times, so it gives up after about ten seconds. The result is the
// condition's state at the end, false if it never came true.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// Writers put small seat records into rooms; each room has five subscribers. Subscribers hear a
// room at most once per server tick, so "events" counts the coalesced fan-out.
void BM_RoomWritesFannedOutToFiveSubscribers(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    const int rooms = 4, writersPerRoom = static_cast<int>(state.range(0));
    const auto dir = FreshDir("rooms");
    for (auto _ : state) {
        RunningServer server(dir, true);
        std::vector<std::unique_ptr<Device>> writers, subscribers;
        for (int r = 0; r < rooms; ++r) {
            const std::string room = "game_rooms/v5/teamsoccer/room" + std::to_string(r);
            for (int s = 0; s < 5; ++s)
                subscribers.push_back(std::make_unique<Device>(server.url(), 1, [room, s](std::int64_t n, const std::string&) {
                    if (n == 1) return json{{"op", "subscribe"}, {"sub", s}, {"path", room}};
                    return json{{"op", "call"}, {"name", "getTime"}};  // idle: one slow request at a time
                }));
            for (int w = 0; w < writersPerRoom; ++w)
                writers.push_back(std::make_unique<Device>(server.url(), 32, [room, w](std::int64_t n, const std::string&) {
                    return json{{"op", "set"},
                                {"path", room + "/players/" + std::to_string(w) + "/dynamic"},
                                {"value", {{"x", n % 100}, {"z", 3.25}, {"state", 2}}}};
                }));
        }
        for (auto& d : subscribers) WaitFor([&] { return d->signedIn.load(); }), d->Go();
        for (auto& d : writers) WaitFor([&] { return d->signedIn.load(); });
        const auto start = Clock::now();
        for (auto& d : writers) d->Go();
        std::this_thread::sleep_for(kRun);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::int64_t writes = 0, events = 0, errors = 0, calls = 0;
        for (auto& d : writers) writes += d->acknowledged, errors += d->errors;
        for (auto& d : subscribers) events += d->events, calls += d->acknowledged;
        state.counters["writes_per_s"] = static_cast<double>(writes) / seconds;
        state.counters["events_per_s"] = static_cast<double>(events) / seconds;
        // Each subscriber waits for one answer before it asks again: how long an answer takes.
        state.counters["call_round_trip_ms"] =
            calls > 0 ? 1000.0 * seconds * static_cast<double>(subscribers.size()) / static_cast<double>(calls) : 0;
        state.counters["errors"] = static_cast<double>(errors);
        state.counters["connections"] = static_cast<double>(writers.size() + subscribers.size());
        state.counters["server_core"] = server.cores.core();
        state.SetIterationTime(seconds);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_RoomWritesFannedOutToFiveSubscribers)->Arg(0)->Arg(1)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A profile with default contents apart from its uid, shared by the server and embedded store
// benchmarks so that both save the same data.
std::string ProfileText() {
    UserData data;
    data.uid = "benchmarkUser0000000000000001";
    return ToJsonText(data);
}

// Whole-profile saves, each awaited by its device before the next, as the game saves: into the
// embedded store (second argument 0) or a PostgreSQL of the benchmark's own that syncs each commit
// to disk as the embedded store does (1), as a cluster's node keeps them.
void BM_DurableProfileWritesFromManyDevices(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    const int devices = static_cast<int>(state.range(0));
    const bool postgres = state.range(1) == 1;
    state.SetLabel(postgres ? "postgresql" : "embedded");
    const json profile = json::parse(ProfileText());
    const auto dir = FreshDir("profiles");
    for (auto _ : state) {
        RunningServer server(dir, false, postgres ? velkor::testing::ClusterStores::Durable().NewDatabase() : "");
        std::vector<std::unique_ptr<Device>> all;
        for (int i = 0; i < devices; ++i)
            all.push_back(std::make_unique<Device>(server.url(), 1, [&profile](std::int64_t n, const std::string& userId) {
                json p = profile;
                p["saves"] = n;
                return json{{"op", "set"}, {"path", "user_data/v1/" + userId + "/basic"}, {"value", std::move(p)}};
            }));
        for (auto& d : all) WaitFor([&] { return d->signedIn.load(); });
        const auto start = Clock::now();
        for (auto& d : all) d->Go();
        std::this_thread::sleep_for(kRun);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::int64_t writes = 0, errors = 0;
        for (auto& d : all) writes += d->acknowledged, errors += d->errors;
        state.counters["writes_per_s"] = static_cast<double>(writes) / seconds;
        state.counters["errors"] = static_cast<double>(errors);
        state.counters["server_core"] = server.cores.core();
        state.SetIterationTime(seconds);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_DurableProfileWritesFromManyDevices)
    ->ArgsProduct({{1, 16, 64}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The same saves straight into the embedded store, one transaction (and one sync) each.
void BM_EmbeddedStoreProfileWrites(benchmark::State& state) {
    const auto dir = FreshDir("embedded");
    JsonTreeStore store(dir / "cloud.sqlite3");
    json profile = json::parse(ProfileText());
    const auto path = DatabasePath::Parse("user_data/v1/benchmarkUser0000000000000001/basic");
    std::int64_t n = 0;
    for (auto _ : state) {
        profile["saves"] = ++n;
        store.Set(path, profile);
    }
    // kIsRate divides the number of saves by the measured time.
    state.counters["writes_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
    fs::remove_all(dir);
}
BENCHMARK(BM_EmbeddedStoreProfileWrites)->MinTime(2.0);

}  // namespace
