#pragma once

#include "core/types/game_enums.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Velkor {

class GameManager;
class GameRuntime;

struct SimulationOptions {
    GameMode mode = GameMode::TeamSoccer;
    int matches = 1;
    std::uint64_t seed = 0;
    std::optional<CharacterId> character;  // the person's ship; none keeps the profile's
    std::optional<int> level;              // the autopilot's level; none: what the computer seats get
    double maxSeconds = 600.0;             // cap on play time per match, simulated seconds
    std::optional<std::filesystem::path> recordDir;
    bool autopilot = true;  // off: the person's seat is left to the person's controls
    // Off: the autopilot leaves the person's ready to the match view, which sends it once its
    // intro has played (a person watching); headless, nothing else would.
    bool autopilotReadies = true;
    bool applyToProfile = false;  // apply each finished match's rewards to the profile and save it
    // Computer seats sit down at once rather than one a second: a person playing offline.
    bool seatsAtOnce = false;
    // Asked between frames; when it holds, the match stops and RunMatch throws.
    std::function<bool()> stopRequested;
};

// Runs whole matches headless exactly as the game runs them, every seat flown by a computer player
// (the person's by an autopilot that is not one of the match's computer players).
class MatchSimulator {
public:
    MatchSimulator(GameRuntime& runtime, SimulationOptions options);

    // Runs match `index` (from 1) and returns its report line. Throws std::runtime_error when the
    // match could not be set up, was stopped, or its result could not be saved to the profile.
    nlohmann::ordered_json RunMatch(int index);
    double simulatedSeconds() const { return simulatedSeconds_; }

    // The same match a frame at a time, so matches of several runtimes can take turns on one
    // thread: Begin, then Step until it returns false, then End for the report line.
    void Begin(int index);
    // One frame of `frameTime` seconds (a window's real frame time when a person watches).
    bool Step(float frameTime = kFrameTime);
    nlohmann::ordered_json End();

    static constexpr float kFrameTime = 0.02f;

private:
    bool StopRequested() const { return options_.stopRequested && options_.stopRequested(); }
    struct Run;
    nlohmann::ordered_json ApplyToProfile(GameManager& match, GameState end, double played);
    void SeatAutopilot();

    GameRuntime& runtime_;
    SimulationOptions options_;
    double simulatedSeconds_ = 0.0;
    std::shared_ptr<Run> run_;
};

}  // namespace Velkor
