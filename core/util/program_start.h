#pragma once

#include <chrono>

namespace Velkor {

// When this program's own code began: its static objects are made before main, once the loader has
// brought in its libraries. What a person waits for before a first frame is measured from here.
std::chrono::steady_clock::time_point ProgramStart();

// Milliseconds from ProgramStart to now.
double MsSinceProgramStart();

}  // namespace Velkor
