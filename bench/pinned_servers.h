#pragma once

#include "tests/server/server_process.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velkor::bench {

// The p99 of a room step's lateness that a server must stay under: one step.
inline constexpr double kStepMs = 20.0;

// The cores the servers of a benchmark run on: VELKOR_BENCH_SERVER_CORES ("11-14", "3,5,7-9"), or
// the last `count` cores this process may use, at least one left to the devices.
std::vector<int> ServerCores(std::size_t count);
std::string CoreList(const std::vector<int>& cores);
// Every thread of the process on `cores`, as `taskset -a -p` does.
void PinProcess(pid_t pid, const std::vector<int>& cores);

// This thread, and so every device thread it starts, off the servers' cores.
class DevicesOffTheServersCores {
public:
    explicit DevicesOffTheServersCores(const std::vector<int>& serverCores);
    ~DevicesOffTheServersCores();

private:
    cpu_set_t all_;
};

// The shipped settings with DodgeBall's clock at an hour, so no match ends during a run; the
// servers read them through VELKOR_RESOURCES.
std::filesystem::path LongMatchSettings(const std::filesystem::path& dir);
// The arguments that let the benchmark's devices open as many rooms as the servers can hold,
// with a stats window of `windowSeconds`.
std::vector<std::string> UnlimitedRoomArgs(double windowSeconds);

// The servers' last report window: their rooms summed, the worst p99 of their steps' lateness,
// and the rooms on each room thread of each.
struct Window {
    int rooms = 0;
    double p99Ms = -1;
    std::int64_t dropped = 0;
    std::vector<int> perThread;
};
Window LastWindow(const std::vector<testing::ServerProcess*>& servers);

struct Found {
    int rooms = 0;
    double p99Ms = 0;
    std::vector<int> perThread;
    double rssMb = 0;  // the servers' memory, summed
};
// Adds rooms of DodgeBall (of six devices, or of one device and five computer pilots) from `from`
// on, each a tenth more, until a window's p99 lateness reaches a step; answers the last count
// below it. The devices take the servers in turn. `pin` runs once the devices of a count
// are in (threads the servers started since are pinned too). `label` starts each line printed.
Found SearchRooms(const std::vector<testing::ServerProcess*>& servers, const std::function<void()>& pin,
                  const std::vector<int>& serverCores, bool sixDevices, int from, int minStep, const std::string& label);

std::string Spread(const std::vector<int>& perThread);

}  // namespace velkor::bench
