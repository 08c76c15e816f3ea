/*
 * Gathers what a server costs and how it feels to ordinary clients. Memory and disk figures are
 * read from /proc and the store directory, round trips come from a probe thread, and room latency
 * comes from a child bot process whose printed JSON lines are parsed. TimeProbe fills its samples
 * on its own thread without a lock, so they are handed out after Stop has joined that thread. A
 * bot run reads the child's output to its end or the deadline, reaps the child, has the accounts
 * leave their rooms, and then takes the summary.
 */
#include "bench/good_devices.h"

#include "core/util/percentile.h"
#include "tests/server/server_process.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velkor::bench {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

ServerMemory MemoryOf(pid_t pid) {
    ServerMemory m;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    double kb = 0.0;
    // Reads word by word, so labels, numbers and units all pass through key. A line "VmRSS: 204800
    // kB" gives 200.0 MB. If the process is gone the file does not open, the loop does not run and
    // both figures stay 0.
    while (status >> key) {
        if (key == "VmRSS:" && status >> kb) m.rssMb = kb / 1024.0;
        if (key == "VmHWM:" && status >> kb) m.hwmMb = kb / 1024.0;
    }
    return m;
}

double StoreMb(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::uintmax_t bytes = 0;
    // A directory that cannot be opened sets ec at once, so the walk does not start and the answer
    // is 0 rather than an exception.
    for (auto it = std::filesystem::recursive_directory_iterator(dataDir, ec); !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) bytes += it->file_size(ec);
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

double MeasuredPercentile(std::vector<double> values, double p) {
    return Velkor::Percentile(std::move(values), p).value_or(-1.0);  // nothing measured: shown as -1, never as a fast 0
}

TimeProbe::TimeProbe(std::string url) : url_(std::move(url)) {}

void TimeProbe::Start() {
    // Both resets come before the thread exists, as Run reads stop_ and appends to ms_. The token,
    // the connection and the failure count carry over from an earlier run. Stop has to come
    // between two Starts, because assigning over a joinable std::thread terminates the program.
    stop_ = false;
    ms_.clear();
    thread_ = std::thread([this] { Run(); });
}

std::vector<double> TimeProbe::Stop() {
    stop_ = true;
    // The join must precede the copy, since Run may still be appending. The joinable test lets the
    // destructor call Stop again after an explicit one.
    if (thread_.joinable()) thread_.join();
    return ms_;
}

void TimeProbe::Run() {
    // Twenty asks a second: far under any per-connection limit, often enough for a p99.
    constexpr auto kPace = std::chrono::milliseconds(50);
    // The schedule is absolute, so a slow answer is caught up. After one of 120 ms, next lies 70
    // ms in the past, and the following asks go out without a pause until it is ahead again.
    auto next = Clock::now();
    for (int asks = 0; !stop_ && asks < 100000; ++asks) {
        if (!client_) {
            client_ = std::make_unique<velkor::testing::TestClient>(url_);
            const json answer = client_->SignIn(token_);
            if (!answer.is_object() || !answer.value("ok", false)) {
                ++failures_;
                client_.reset();
                next += std::chrono::seconds(1);  // the server is gone or refuses: ask again later
                std::this_thread::sleep_until(next);
                continue;
            }
            // The first sign-in sends an empty token; keeping the one it answers makes each
            // reconnect use the same account.
            if (token_.empty()) token_ = answer["result"].value("token", "");
        }
        const auto sent = Clock::now();
        const auto answer = client_->Request("call", {{"name", "getTime"}});
        if (answer && answer->value("ok", false)) {
            ms_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        } else {
            // A failed ask adds no sample, only a failure; dropping the client makes the next
            // round connect and sign in again.
            ++failures_;
            client_.reset();
        }
        next += kPace;
        std::this_thread::sleep_until(std::max(next, Clock::now()));
    }
}

namespace {

// The six accounts leave the rooms they played in, so the room closes (a match under way keeps a
// device's seat for its return) and the next run plays a fresh match from its start.
void LeaveRooms(const std::string& url, const std::filesystem::path& dataDir, const std::vector<std::string>& rooms) {
    for (int client = 1; client <= 6; ++client) {
        std::ifstream file(dataDir / ("client-" + std::to_string(client)) / "server_accounts.json");
        // Parsing without exceptions turns a missing or broken file into a value that is no
        // object, so that client is skipped.
        const json accounts = json::parse(file, nullptr, false);
        if (!accounts.is_object() || !accounts.contains(url)) continue;
        velkor::testing::TestClient device(url);
        if (!device.SignIn(accounts[url].value("token", "")).is_object()) continue;
        for (const auto& room : rooms) device.Request("call", {{"name", "leaveGameRoom"}, {"param", {{"path", "game_rooms/v5/teamsoccer/" + room}}}});
    }
}

}  // namespace

RoomLatency RunSixDeviceRoom(const std::string& url, const std::filesystem::path& dataDir, int seconds,
                             const std::function<void()>& whileWaiting) {
    RoomLatency latency;
    std::vector<std::string> args = {velkor::testing::ServerProcess::Program().string(), "bot", "--server", url, "--mode", "TeamSoccer",
                                     "--clients", "6", "--matches", "1", "--max-seconds", std::to_string(seconds),
                                     "--data-dir", dataDir.string()};
    int stdoutRead = -1;
    const pid_t pid = velkor::testing::Spawn(std::move(args), "/dev/null", stdoutRead);
    if (pid < 0) return latency;
    // Start-up and the wait for the room come on top of the match; past that the bot is cut off.
    const auto deadline = Clock::now() + std::chrono::seconds(seconds + 60);
    std::string text;
    // The 100 ms poll keeps whileWaiting running while the bot prints nothing. End of output or a
    // read error ends the loop.
    for (bool open = true; open;) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{stdoutRead, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char buf[4096];
            const ssize_t n = ::read(stdoutRead, buf, sizeof buf);
            if (n > 0)
                text.append(buf, static_cast<std::size_t>(n));
            else
                open = false;
        }
        if (whileWaiting) whileWaiting();
    }
    ::close(stdoutRead);
    ::waitpid(pid, nullptr, 0);
    std::vector<std::string> rooms;
    for (std::size_t line = 0; line < text.size();) {
        // A last line without a newline ends at the text's size, which also ends the loop.
        const std::size_t end = std::min(text.find('\n', line), text.size());
        const json match = json::parse(text.substr(line, end - line), nullptr, false);
        if (match.is_object() && match.contains("room") && match["room"].is_string() &&
            std::find(rooms.begin(), rooms.end(), match["room"]) == rooms.end())
            rooms.push_back(match["room"].get<std::string>());
        line = end + 1;
    }
    // Done before the summary is looked for, so the rooms are left even when the bot was cut off
    // without printing one.
    LeaveRooms(url, dataDir, rooms);
    const auto at = text.rfind("{\"summary\"");
    if (at == std::string::npos) return latency;
    const json summary = json::parse(text.substr(at, text.find('\n', at) - at), nullptr, false);
    if (!summary.is_object()) return latency;
    latency.ran = true;
    latency.p50Ms = summary["latencyMs"].value("p50", -1.0);
    latency.p99Ms = summary["latencyMs"].value("p99", -1.0);
    latency.samples = summary["latencyMs"].value("samples", 0);
    latency.rooms = summary.value("rooms", 0);
    return latency;
}

}  // namespace velkor::bench
