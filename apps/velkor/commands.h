#pragma once

#include <string>

namespace Velkor {

struct SimOptions {
    std::string mode = "TeamSoccer";
    int matches = 1;
    std::string seed;       // empty: drawn and printed
    std::string character;  // empty: the profile's
    int level = 0;          // 0: what the computer seats get
    double maxSeconds = 600.0;
    std::string recordDir;
    std::string dataDir;  // empty: a fresh temporary directory
    bool applyToProfile = false;
    bool verbose = false;
};

struct ProfileOptions {
    enum class Action {
        Show,
        Path
    };
    Action action = Action::Show;
    std::string dataDir;  // empty: the player's own data directory
    bool verbose = false;
};

// Each returns the process exit code; errors a person can cause print one line on stderr.
int RunSim(const SimOptions& options);
int RunProfile(const ProfileOptions& options);

}  // namespace Velkor
