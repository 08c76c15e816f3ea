// A real `velkor server`, with the limits it ships with, under each kind of abuse by a hostile device
// on the loopback: a good device's getTime round trip and a six-device room's input-to-view latency
// with no abuse, during it and after the abuser has gone, and the server's memory at each point.
// The goals a server that holds should meet are reported beside the figures, never asserted: a good
// device's p99 within 2x of its figure with no abuse, and memory back within 20% of where it started.
#include "bench/abuse.h"
#include "bench/good_devices.h"
#include "tests/server/protocol_fuzz.h"
#include "tests/server/server_process.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace velkor::bench;
using velkor::testing::ServerProcess;
namespace fs = std::filesystem;

constexpr int kMatchSeconds = 15;  // each phase: one match of the six devices, cut off here
constexpr double kGoalP99Factor = 2.0, kGoalMemoryFactor = 1.2, kGoalStallMs = 100.0;

fs::path FreshDir(const std::string& name) {
    const auto dir = fs::temp_directory_path() / ("velkor-abuse-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

struct Phase {
    double timeP50 = -1, timeP99 = -1;
    int timeSamples = 0, timeFailures = 0;
    RoomLatency view;
    ServerMemory memory{-1, -1};  // at the phase's end
    double peakRssMb = -1;
    double storeMb = -1;    // on disk, at the phase's end
    bool serverUp = false;  // at the phase's end
};

// One match of the six devices while the probe asks the time; the server's memory sampled meanwhile.
Phase RunPhase(ServerProcess& server, TimeProbe& probe, const fs::path& dataDir, const fs::path& botDir) {
    Phase p;
    const int failuresBefore = probe.failures();
    probe.Start();
    const auto sample = [&] {
        if (server.pid() > 0) p.peakRssMb = std::max(p.peakRssMb, MemoryOf(server.pid()).rssMb);
    };
    if (server.running()) p.view = RunSixDeviceRoom(server.url(), botDir, kMatchSeconds, sample);
    const auto ms = probe.Stop();
    p.timeP50 = MeasuredPercentile(ms, 0.5);
    p.timeP99 = MeasuredPercentile(ms, 0.99);
    p.timeSamples = static_cast<int>(ms.size());
    p.timeFailures = probe.failures() - failuresBefore;
    p.serverUp = server.running();
    if (p.serverUp) p.memory = MemoryOf(server.pid());
    p.storeMb = StoreMb(dataDir);
    return p;
}

double Ratio(double a, double b) { return a >= 0 && b > 0 ? a / b : -1; }

// One line per run, printed once every benchmark is done.
struct SummaryTable {
    std::vector<std::string> rows;
    ~SummaryTable() {
        if (rows.empty()) return;
        std::printf("\n%-26s %9s %9s %9s | %9s %9s %9s | %8s %8s %8s | %8s | %s\n", "abuse", "t99 idle", "t99 abuse", "t99 after",
                    "v99 idle", "v99 abuse", "v99 after", "rss0 MB", "rssMax", "rss1 MB", "disk1 MB", "goals");
        for (const auto& r : rows) std::printf("%s\n", r.c_str());
        std::printf(
            "t99: a good device's getTime p99 (ms); v99: six-device room input-to-view p99 (ms); rss: the server's "
            "VmRSS before, at most during, after; disk1: its store after; -1: nothing measured\n");
    }
};
SummaryTable summary;

void BM_ServerUnderAbuse(benchmark::State& state, Abuse abuse, const std::string& slug) {
    for (auto _ : state) {
        const auto dir = FreshDir(slug);
        Phase idle, during, after;
        ServerMemory duringEnd{-1, -1};
        std::string refusal;
        {
            ServerProcess server(dir / "data");
            TimeProbe probe(server.url());
            idle = RunPhase(server, probe, dir / "data", dir / "bot");
            Abuser running(server.port(), abuse, std::chrono::seconds(kMatchSeconds + 60));
            running.Start();
            during = RunPhase(server, probe, dir / "data", dir / "bot");
            running.Stop();  // every abusing connection closes here: the abuser has gone
            if (server.running()) duringEnd = MemoryOf(server.pid());
            after = RunPhase(server, probe, dir / "data", dir / "bot");
            const auto& t = running.tally();
            state.counters["abuse_sent"] = static_cast<double>(t.sent);
            state.counters["abuse_accepted"] = static_cast<double>(t.accepted);
            state.counters["abuse_refused"] = static_cast<double>(t.refused);
            state.counters["abuse_rate_limited"] = static_cast<double>(t.rateLimited);
            state.counters["abuse_closed_by_server"] = static_cast<double>(t.closedByServer);
            state.counters["abuse_connect_failures"] = static_cast<double>(t.connectFailures);
            state.counters["server_up_at_end"] = server.running() ? 1 : 0;
            refusal = t.FirstRefusal();
        }
        const struct {
            const char* name;
            const Phase& p;
        } phases[] = {{"idle", idle}, {"abuse", during}, {"after", after}};
        for (const auto& [name, p] : phases) {
            const std::string n = name;
            state.counters["time_p50_ms_" + n] = p.timeP50;
            state.counters["time_p99_ms_" + n] = p.timeP99;
            state.counters["time_failures_" + n] = p.timeFailures;
            // No sample at all (the match never got under way): -1, not a fast 0.
            const bool viewed = p.view.ran && p.view.samples > 0;
            state.counters["view_p50_ms_" + n] = viewed ? p.view.p50Ms : -1;
            state.counters["view_p99_ms_" + n] = viewed ? p.view.p99Ms : -1;
            state.counters["view_samples_" + n] = p.view.samples;
            state.counters["store_mb_" + n] = p.storeMb;
        }
        state.counters["rss_mb_before"] = idle.memory.rssMb;
        state.counters["rss_mb_peak_abuse"] = during.peakRssMb;
        state.counters["rss_mb_abuse_end"] = duringEnd.rssMb;
        state.counters["rss_mb_after"] = after.memory.rssMb;
        state.counters["hwm_mb_before"] = idle.memory.hwmMb;
        state.counters["hwm_mb_abuse_end"] = duringEnd.hwmMb;
        state.counters["hwm_mb_after"] = after.memory.hwmMb;
        const double p99Abuse = Ratio(during.timeP99, idle.timeP99), p99After = Ratio(after.timeP99, idle.timeP99);
        const double memoryAfter = Ratio(after.memory.rssMb, idle.memory.rssMb);
        state.counters["time_p99_x_idle_abuse"] = p99Abuse;
        state.counters["time_p99_x_idle_after"] = p99After;
        state.counters["rss_after_x_before"] = memoryAfter;
        const bool p99Met = p99Abuse >= 0 && p99Abuse <= kGoalP99Factor && p99After >= 0 && p99After <= kGoalP99Factor;
        const bool memoryMet = memoryAfter >= 0 && memoryAfter <= kGoalMemoryFactor;
        state.counters["goal_p99_met"] = p99Met ? 1 : 0;
        // The room's latency is counted in its devices' 20 ms frames: 2x is one frame more.
        const double viewAbuse = Ratio(state.counters["view_p99_ms_abuse"], state.counters["view_p99_ms_idle"]);
        const double viewAfter = Ratio(state.counters["view_p99_ms_after"], state.counters["view_p99_ms_idle"]);
        state.counters["view_p99_x_idle_abuse"] = viewAbuse;
        state.counters["view_p99_x_idle_after"] = viewAfter;
        state.counters["goal_view_p99_met"] = viewAbuse >= 0 && viewAbuse <= kGoalP99Factor && viewAfter >= 0 && viewAfter <= kGoalP99Factor ? 1 : 0;
        state.counters["goal_memory_met"] = memoryMet ? 1 : 0;

        char row[512];
        std::snprintf(row, sizeof row, "%-26s %9.2f %9.2f %9.2f | %9.1f %9.1f %9.1f | %8.1f %8.1f %8.1f | %8.1f | p99 %s, view %s, memory %s%s",
                      NameOf(abuse), idle.timeP99, during.timeP99, after.timeP99, state.counters["view_p99_ms_idle"].value,
                      state.counters["view_p99_ms_abuse"].value, state.counters["view_p99_ms_after"].value, idle.memory.rssMb,
                      during.peakRssMb, after.memory.rssMb, after.storeMb, p99Met ? "met" : "MISSED", state.counters["goal_view_p99_met"].value > 0 ? "met" : "MISSED", memoryMet ? "met" : "MISSED",
                      after.serverUp ? "" : ", SERVER FELL");
        summary.rows.push_back(row);
        std::printf("%s\n  the first refusal: %s\n", row, refusal.empty() ? "(none)" : refusal.c_str());
        fs::remove_all(dir);
    }
}

const bool registered = [] {
    const struct {
        Abuse abuse;
        const char* slug;
    } all[] = {
        {Abuse::DeepValueAtOnce, "deep_once"},
        {Abuse::DeepValueInTenMessages, "deep_in_ten"},
        {Abuse::PushesUnderRooms, "room_pushes"},
        {Abuse::OwnInputFlood, "own_input"},
        {Abuse::WholeTreeSubscriptions, "subscriptions"},
        {Abuse::IdleConnections, "idle_connections"},
        {Abuse::SignUps, "sign_ups"},
    };
    for (const auto& a : all)
        benchmark::RegisterBenchmark(("BM_ServerUnderAbuse/" + std::string(a.slug)).c_str(), BM_ServerUnderAbuse, a.abuse, std::string(a.slug))
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    return true;
}();

// The test suite's protocol fuzz, every kind of message mixed, against a server of its own: the
// longest the server took to answer after one message (the goal is under 100 ms).
void BM_ProtocolFuzzLongestStall(benchmark::State& state) {
    for (auto _ : state) {
        const auto dir = FreshDir("fuzz");
        {
            ServerProcess server(dir / "data", {"--max-messages-per-second", "1000000"});
            velkor::testing::ProtocolFuzz fuzz(20270102, velkor::testing::FuzzMix::Everything);
            const auto report = velkor::testing::RunFuzz(
                server.url(), [&] { return server.running(); }, fuzz, 1500, 50, 60000.0);  // a minute: the benchmark reports, it does not judge
            state.counters["longest_stall_ms"] = report.longestStallMs;
            state.counters["goal_stall_ms"] = kGoalStallMs;
            state.counters["goal_stall_met"] = !report.fell && report.longestStallMs <= kGoalStallMs ? 1 : 0;
            state.counters["sent"] = report.sent;
            state.counters["closed_by_server"] = report.closes;
            state.counters["good_unanswered"] = report.goodUnanswered;
            state.counters["server_fell"] = report.fell ? 1 : 0;
            std::printf("fuzz: %d sent, longest stall %.1f ms on %s%s%s\n", report.sent, report.longestStallMs,
                        report.longestStallMessage.c_str(), report.fell ? "; the server FELL after " : "",
                        report.fell ? report.fellMessage.c_str() : "");
        }
        fs::remove_all(dir);
    }
}
BENCHMARK(BM_ProtocolFuzzLongestStall)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
