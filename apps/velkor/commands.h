#pragma once

#include <string>

namespace Velkor {

struct SimOptions {
    std::string dataDir;
    bool verbose = false;
};

struct ProfileOptions {
    enum class Action { Show, Path };
    Action action = Action::Show;
    std::string dataDir;  // empty: the player's own data directory
    bool verbose = false;
};

// Each returns the process exit code; errors a person can cause print one line on stderr.
int RunSim(const SimOptions& options);
int RunProfile(const ProfileOptions& options);

}  // namespace Velkor
