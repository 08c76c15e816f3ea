#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
    std::string dataDir;    // empty: the player's own data directory
    std::string serverUrl;  // empty: the stored choice, else the embedded back end
    bool verbose = false;
};

struct ServerCommandOptions {
    std::string bind = "127.0.0.1";
    int port = 8080;
    std::string dataDir;     // required
    std::string storeUrl;    // empty: the embedded store in dataDir
    std::string clusterUrl;  // empty: matchmaking in this process alone
    std::string publicUrl;
    int heartbeatMs = 5000;
    std::string versionsFile;
    std::string playDir;  // the browser's page (tools/web.sh); empty: not served
    std::size_t maxMessageBytes = 64 * 1024;
    double maxMessagesPerSecond = 400;
    double maxBytesPerSecond = 1024 * 1024;
    int maxConnectionsPerAddress = 32;
    double maxSignupsPerMinute = 30;          // per address
    std::vector<std::string> allowedOrigins;  // empty: any
    int roomStepsPerTick = 1;                 // above 1: rooms play faster than real time (tests, load runs)
    int roomThreads = 0;                      // 0: the machine's cores less one
    double stepReportSeconds = 10;            // how often the room steps' lateness is logged and renewed
    std::size_t maxRoomsPerAddress = 8;
    std::size_t maxRoomsPerThread = 256;  // rooms open at once, per room thread
    double readyWaitSeconds = 15;
};

struct PlayOptions {
    std::string mode;  // empty: the whole game from the title screen
    std::string character;
    std::string seed;
    bool autopilot = false;   // the person's seat flown by the mode's computer player
    int frames = 0;           // 0: until the person quits
    std::string recordInput;  // write the device input by frame here
    std::string replayInput;  // feed this recording instead of the devices
    std::string watch;        // a match's replay file to watch instead of playing
    std::string watchAt;      // where the replay starts, M:SS
    std::string watchSpeed;   // how fast it plays, 0.25 to 4
    std::string roomRecord;   // write the last match's room record here at exit
    std::string inputType;    // Mouse or VirtualJoystick; empty: the stored preference
    std::string size;         // the window's size, WIDTHxHEIGHT; none: 1280x720 turned and fitted to the screen
    std::string screenshot;
    bool stats = false;
    std::string dataDir;
    std::string serverUrl;  // keep the account on this server; empty: the stored choice or none
    bool offline = false;   // this device's own store, whatever server is named or stored
};

struct BotOptions {
    std::string serverUrl;  // required
    std::string mode = "TeamSoccer";
    int clients = 1;
    int matches = 1;  // per client
    std::uint64_t seed = 0;
    double maxSeconds = 900.0;  // per match
    int startSpacingMs = 0;     // between the devices' first asks for a room
    bool askOnInput = false;    // the first asks wait for a line on stdin
    int jsonDevices = 0;        // the first this many follow their rooms as JSON
    bool keepReplays = false;   // each device fetches its finished matches' streams and keeps their replays
    std::string dataDir;        // empty: a fresh temporary one, removed at the end
};

// Each returns the process exit code; errors a person can cause print one line on stderr.
int RunSim(const SimOptions& options);
int RunProfile(const ProfileOptions& options);
int RunServer(const ServerCommandOptions& options);
int RunPlay(const PlayOptions& options);
int RunBot(const BotOptions& options);

}  // namespace Velkor
