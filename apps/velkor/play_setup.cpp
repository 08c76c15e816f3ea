/*
 * Turns the text options of `play` into a checked PlaySetup, or throws a UsageError that says what
 * is wrong. A replay to watch is read first, then an input recording, whose metadata replaces the
 * matching options. After that, arguments and recorded values go through the same checks, and only
 * the wording of the errors differs. PlayOnce calls this before it opens a window, so a bad
 * argument ends the run early.
 */
#include "apps/velkor/play_setup.h"

#include "apps/commands/whole_number.h"
#include "controls/input_manager.h"
#include "core/util/application_info.h"
#include "engine/io/preferences.h"
#include "engine/platform/window.h"
#include "engine/util/enum_names.h"
#include "scenes/replay/match_moment.h"
#include "scenes/replay/replay_player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

namespace Velkor {
namespace {

// A missing key reads as empty text, which ReadPlaySetup takes as an option that was not given.
std::string Meta(const engine::InputRecording& r, const std::string& key) {
    auto it = r.meta.find(key);
    return it == r.meta.end() ? std::string() : it->second;
}

}  // namespace

// Holds each side to the limits on its own. NaN would pass through std::clamp unchanged, so any
// side that is not finite becomes the lower limit, infinity included. PlayFrames::Run applies this
// to the resize events of a recording.
glm::vec2 HeldToWindowLimits(glm::vec2 size) {
    const auto side = [](float v) {
        constexpr auto lo = float(engine::Window::kMinSide), hi = float(engine::Window::kMaxSide);
        return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
    };
    return {side(size.x), side(size.y)};
}

// Reads plain seconds or M:SS: "90" gives 90, and "1:05" gives 1 * 60 + 5 = 65. Anything else
// gives nullopt, and the caller words the error.
std::optional<double> ParseMatchMoment(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        const auto seconds = ParseWholeNumber(text);
        return seconds && *seconds < 100'000 ? std::optional<double>(double(*seconds)) : std::nullopt;
    }
    const auto minutes = ParseWholeNumber(text.substr(0, colon));
    const auto rest = text.substr(colon + 1);
    // Seconds need exactly two characters, so "1:5" is refused rather than guessed to be 1:05 or
    // 1:50.
    const auto seconds = rest.size() == 2 ? ParseWholeNumber(rest) : std::nullopt;
    // Limiting the minutes before the multiplication keeps the sum small, at most 600,059.
    if (!minutes || !seconds || *seconds > 59 || *minutes > 10'000) return std::nullopt;
    return double(*minutes * 60 + *seconds);
}

namespace {

// What --watch plays, checked whole before anything else is read or written.
void ReadWatch(const PlayOptions& options, PlaySetup& setup) {
    if (options.watch.empty()) {
        if (!options.watchAt.empty() || !options.watchSpeed.empty()) throw UsageError("--at and --speed go with --watch");
        return;
    }
    if (!options.mode.empty() || !options.replayInput.empty() || !options.recordInput.empty() || !options.serverUrl.empty())
        throw UsageError("--watch plays a replay alone: not with --mode, --replay-input, --record-input or --server");
    std::string why;
    auto replay = ReplayFile::Read(options.watch, ApplicationVersion(), why);
    if (!replay) throw UsageError(why);
    const auto mode = engine::TryParseEnum<GameMode>(replay->summary.mode);
    // None and Max are enumerators but not modes to play; None marks the whole game in
    // ReadPlaySetup.
    if (!mode || *mode == GameMode::None || *mode == GameMode::Max)
        throw UsageError(options.watch + " is a replay of a mode this game does not have (\"" + replay->summary.mode + "\")");
    setup.sim.mode = *mode;
    if (!options.watchAt.empty()) {
        const auto at = ParseMatchMoment(options.watchAt);
        if (!at) throw UsageError("--at must be M:SS, as 1:05");
        // One second of grace past the end: in a match of 65.4 seconds, 1:06 is accepted and 1:07
        // is refused.
        if (*at > replay->summary.lengthSeconds + 1.0)
            throw UsageError("--at " + options.watchAt + " is past the end of the match (" + FormatMatchMoment(replay->summary.lengthSeconds) + ")");
        setup.watchAt = *at;
    }
    if (!options.watchSpeed.empty()) {
        float speed = 0.0f;
        const auto* end = options.watchSpeed.data() + options.watchSpeed.size();
        const auto [stop, error] = std::from_chars(options.watchSpeed.data(), end, speed);
        // Stopping short of the end means trailing text, as in "2x". The range test is negated as
        // a whole so that NaN, which from_chars can read, fails it too.
        if (error != std::errc() || stop != end || !(speed >= ReplayPlayer::kMinSpeed && speed <= ReplayPlayer::kMaxSpeed))
            throw UsageError("--speed must be a number from 0.25 to 4");
        setup.watchSpeed = speed;
    }
    // Moved last, since the checks above still read the replay's summary.
    setup.watch = std::make_shared<const Replay>(std::move(*replay));
}

}  // namespace

// Takes the options by value because a recording overwrites some of them below, and the caller's
// own must stay as given.
PlaySetup ReadPlaySetup(PlayOptions options) {
    PlaySetup setup;
    ReadWatch(options, setup);
    if (!options.replayInput.empty()) {
        std::string error;
        setup.replay = engine::ReadInputRecording(options.replayInput, error);
        if (!setup.replay) throw UsageError("can't replay " + options.replayInput + ": " + error);
        // The recording says how its session began; the arguments can't make it another.
        options.mode = Meta(*setup.replay, "mode");
        options.character = Meta(*setup.replay, "character");
        options.seed = Meta(*setup.replay, "seed");
        options.inputType = Meta(*setup.replay, "input");
        options.autopilot = Meta(*setup.replay, "autopilot") == "1";
        // Without a recorded width and height this is "x", not empty, so the size check below
        // refuses the recording instead of falling back to a default size.
        options.size = Meta(*setup.replay, "width") + "x" + Meta(*setup.replay, "height");
    }
    // What a recording names wrongly is said as the recording's fault, not a flag's.
    const auto recorded = [&](const std::string& what) {
        return setup.replay ? "can't replay " + options.replayInput + ": " + what : what;
    };
    // Also true for a recording. WireSession reads it to keep a stored window size from replacing
    // this one.
    setup.sizeGiven = !options.size.empty();
    if (setup.sizeGiven) {
        const auto x = options.size.find('x');
        const auto side = [&](std::string_view text) {
            const auto v = ParseWholeNumber(text);
            // The range is checked on the wide unsigned value, before the narrowing to int below.
            return v && *v >= std::uint64_t(engine::Window::kMinSide) && *v <= std::uint64_t(engine::Window::kMaxSide) ? v : std::nullopt;
        };
        // The test for a missing 'x' matters: npos + 1 wraps to 0, so "720" would otherwise be
        // read as both width and height.
        const auto width = x == std::string::npos ? std::nullopt : side(std::string_view(options.size).substr(0, x));
        const auto height = x == std::string::npos ? std::nullopt : side(std::string_view(options.size).substr(x + 1));
        if (!width || !height)
            throw UsageError(setup.replay ? "can't replay " + options.replayInput + ": it names no window size of 64 to 8192"
                                          : "--size must be WIDTHxHEIGHT, each 64 to 8192");
        setup.size = {int(*width), int(*height)};
    }
    // ReadWatch insists on an empty --mode, so without this branch the next one would reset the
    // replay's mode to None.
    if (setup.watch) {
        // The replay's mode, read above.
    } else if (options.mode.empty()) {
        setup.sim.mode = GameMode::None;  // the whole game, from the title screen
    } else {
        auto mode = engine::TryParseEnum<GameMode>(options.mode);
        if (!mode || *mode == GameMode::None || *mode == GameMode::Max) throw UsageError(recorded("unknown mode \"" + options.mode + "\""));
        setup.sim.mode = *mode;
    }
    if (!options.character.empty()) {
        auto c = engine::TryParseEnum<CharacterId>(options.character);
        if (!c || *c == CharacterId::None) throw UsageError(recorded("unknown character \"" + options.character + "\""));
        setup.sim.character = *c;
    }
    if (options.seed.empty()) {
        // RunMeta writes the drawn seed into recordings and replays, so a run with a random seed
        // can still be repeated.
        setup.sim.seed = std::random_device{}();
    } else if (const auto seed = ParseWholeNumber(options.seed)) {
        setup.sim.seed = *seed;
    } else {
        throw UsageError(setup.replay ? recorded("its seed \"" + options.seed + "\" is not a whole number") : "--seed must be a whole number");
    }
    if (options.frames < 0) throw UsageError("--frames must not be negative");
    if (!options.inputType.empty()) {
        auto t = engine::TryParseEnum<InputType>(options.inputType);
        if (!t)
            throw UsageError(setup.replay ? recorded("its input \"" + options.inputType + "\" is neither Mouse nor VirtualJoystick")
                                          : "--input must be Mouse, Keyboard, Controller or VirtualJoystick");
        setup.inputType = *t;
    } else {
        // With no input type named, the one stored on this device applies.
        setup.inputType = InputManager::StoredInputType();
    }
    setup.sim.autopilot = options.autopilot;
    setup.sim.autopilotReadies = false;  // the count-down waits for the intro, as for a person
    setup.sim.seatsAtOnce = true;        // a person's match on this device: nobody to find
    setup.sim.maxSeconds = 1e9;          // a person's match ends by its own rules
    return setup;
}

}  // namespace Velkor
