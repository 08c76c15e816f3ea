#pragma once

#include "core/types/game_enums.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace Velkor {

class GameRuntime;
struct GameRoomData;

// Devices that play online matches on a server by themselves, for load runs: each is the game's
// start-up with an account on the server and the online match scene, which gets ready and is
// flown by a computer pilot through the controls' own commands. One JSON line per finished match
// (with the shots and kills the room names the device's seat for), then one summary line: the
// rooms played in, how long a new heading took to show on the device's own ship in its room
// record, and the traffic per device at its socket.
class OnlineBot {
public:
    struct Options {
        // Device n plays on the n-th server, round the list: a cluster's nodes share the devices.
        std::vector<std::string> serverUrls;
        GameMode mode = GameMode::TeamSoccer;
        int clients = 1;
        int matches = 1;  // per client
        std::uint64_t seed = 0;
        std::filesystem::path dataDir;  // each client keeps its account below it
        double maxMatchSeconds = 900.0;
        // Device n asks for its first room (n - 1) times this after the first: devices that ask
        // within a room's wait for people share it.
        std::chrono::milliseconds startSpacing{0};
        // Whether the devices may ask for their first rooms yet, asked each frame once they are
        // signed in (after a line that says so); empty: at once. Devices held back ask together
        // with one started elsewhere, within the seconds a room waits for people.
        std::function<bool()> mayAsk;
        // The first this many devices follow their rooms as JSON, as devices that know no other
        // form do; the summary gives each form's traffic apart.
        int jsonDevices = 0;
        // After each finished match, in the device's application: what more its line says.
        std::function<nlohmann::ordered_json(GameRuntime& device, const GameRoomData& seen)> afterMatch;
    };

    explicit OnlineBot(Options options) : options_(std::move(options)) {}
    // Answers the process exit code: 0 when every match finished, 1 otherwise.
    int Run(std::ostream& out);

private:
    Options options_;
};

}  // namespace Velkor
