#pragma once

#include "tests/server/test_client.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace velkor::bench {

// The server's memory as /proc names it, in MB.
struct ServerMemory {
    double rssMb = 0.0;  // VmRSS: resident now
    double hwmMb = 0.0;  // VmHWM: the most it was ever resident
};
ServerMemory MemoryOf(pid_t pid);
// What the server's store takes on disk, in MB.
double StoreMb(const std::filesystem::path& dataDir);

double MeasuredPercentile(std::vector<double> values, double p);

// A good device asking the server's time, one request at a time, at a person's pace; it opens its
// connection again (with its own account) if the server ends it.
class TimeProbe {
public:
    explicit TimeProbe(std::string url);
    ~TimeProbe() { Stop(); }
    void Start();
    // Answers the round trips (ms) since Start.
    std::vector<double> Stop();
    int failures() const { return failures_; }

private:
    void Run();
    std::string url_, token_;
    std::unique_ptr<velkor::testing::TestClient> client_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::vector<double> ms_;
    int failures_ = 0;
};

// Six game devices (`velkor bot`) in one room, flown by computer pilots for one match of at most
// `seconds`: how long a new heading takes to show on the device's own ship in the room record.
struct RoomLatency {
    bool ran = false;  // the bot printed its summary
    double p50Ms = 0.0, p99Ms = 0.0;
    int samples = 0, rooms = 0;
};
// `whileWaiting` runs every ~100 ms until the bot is done (or cut off at `seconds` plus a margin).
// The devices keep their accounts under `dataDir`, so each run signs the same six in again.
RoomLatency RunSixDeviceRoom(const std::string& url, const std::filesystem::path& dataDir, int seconds,
                             const std::function<void()>& whileWaiting);

}  // namespace velkor::bench
