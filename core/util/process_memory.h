#pragma once

#include <string>

namespace Velkor {

// A process's memory as /proc names it, in MiB; zeros where it can't be read.
struct ProcessMemory {
    double residentMiB = 0.0;  // VmRSS: resident now
    double peakMiB = 0.0;      // VmHWM: the most it was ever resident
};

// `statusPath` is a /proc/<pid>/status file; this process's by default.
ProcessMemory ReadProcessMemory(const std::string& statusPath = "/proc/self/status");

}  // namespace Velkor
