#pragma once

#include <string>

namespace Velkor {

struct SimOptions {
    std::string dataDir;
    bool verbose = false;
};

// Each returns the process exit code; errors a person can cause print one line on stderr.
int RunSim(const SimOptions& options);

}  // namespace Velkor
