/*
 * Scans a status file word by word for two labels and converts the number after each from kB to
 * MiB.
 */
#include "core/util/process_memory.h"

#include <fstream>

namespace Velkor {

ProcessMemory ReadProcessMemory(const std::string& statusPath) {
    ProcessMemory m;
    std::ifstream status(statusPath);
    std::string key;
    double kb = 0.0;
    // A file that fails to open ends the loop at once.
    while (status >> key) {
        if (key == "VmRSS:" && status >> kb) m.residentMiB = kb / 1024.0;
        if (key == "VmHWM:" && status >> kb) m.peakMiB = kb / 1024.0;
    }
    return m;
}

}  // namespace Velkor
