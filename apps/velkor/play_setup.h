#pragma once

#include "apps/commands/commands.h"
#include "core/types/input_type.h"
#include "engine/input/input_recording.h"
#include "scenes/replay/replay_file.h"
#include "scenes/sim/match_simulator.h"

#include <glm/glm.hpp>

#include <optional>
#include <stdexcept>

namespace Velkor {

// Thrown for arguments a person got wrong: one line, exit 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What one run of `velkor play` plays: from the arguments, or from the recording being replayed.
struct PlaySetup {
    SimulationOptions sim;
    InputType inputType = InputType::Mouse;
    glm::ivec2 size{1280, 720};
    bool sizeGiven = false;  // by --size or the recording: the screen and the settings leave it alone
    std::optional<engine::InputRecording> replay;
    // A match's replay to watch, read and checked whole before anything else is touched.
    std::shared_ptr<const Replay> watch;
    double watchAt = 0.0;  // seconds into the match
    float watchSpeed = 1.0f;

    bool whole() const { return sim.mode == GameMode::None; }  // title, menus and every match
};

// Throws UsageError for what can't be played; a recording's faults are said as the recording's.
PlaySetup ReadPlaySetup(PlayOptions options);

// "M:SS" (or plain seconds) as seconds; none when it is neither.
std::optional<double> ParseMatchMoment(std::string_view text);

// A recorded window size held to what a live window may be: a replay is outside data, and the
// driver is not asked for a frame of a hundred million pixels.
glm::vec2 HeldToWindowLimits(glm::vec2 size);

}  // namespace Velkor
