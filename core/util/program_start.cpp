/*
 * Captures a monotonic clock reading during static initialisation and measures elapsed time
 * against it.
 */
#include "core/util/program_start.h"

namespace Velkor {
namespace {

// Steady, so wall clock changes can't skew the difference.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();

}  // namespace

std::chrono::steady_clock::time_point ProgramStart() { return kStart; }

double MsSinceProgramStart() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count(); }

}  // namespace Velkor
