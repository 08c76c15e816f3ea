#include "apps/velkor/play_setup.h"

#include "apps/commands/whole_number.h"
#include "controls/input_manager.h"
#include "engine/io/preferences.h"
#include "engine/platform/window.h"
#include "engine/util/enum_names.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Velkor {
namespace {

std::string Meta(const engine::InputRecording& r, const std::string& key) {
    auto it = r.meta.find(key);
    return it == r.meta.end() ? std::string() : it->second;
}

}  // namespace

glm::vec2 HeldToWindowLimits(glm::vec2 size) {
    const auto side = [](float v) {
        constexpr auto lo = float(engine::Window::kMinSide), hi = float(engine::Window::kMaxSide);
        return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
    };
    return {side(size.x), side(size.y)};
}

PlaySetup ReadPlaySetup(PlayOptions options) {
    PlaySetup setup;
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
        options.size = Meta(*setup.replay, "width") + "x" + Meta(*setup.replay, "height");
    }
    // What a recording names wrongly is said as the recording's fault, not a flag's.
    const auto recorded = [&](const std::string& what) {
        return setup.replay ? "can't replay " + options.replayInput + ": " + what : what;
    };
    setup.sizeGiven = !options.size.empty();
    if (setup.sizeGiven) {
        const auto x = options.size.find('x');
        const auto side = [&](std::string_view text) {
            const auto v = ParseWholeNumber(text);
            return v && *v >= std::uint64_t(engine::Window::kMinSide) && *v <= std::uint64_t(engine::Window::kMaxSide) ? v : std::nullopt;
        };
        const auto width = x == std::string::npos ? std::nullopt : side(std::string_view(options.size).substr(0, x));
        const auto height = x == std::string::npos ? std::nullopt : side(std::string_view(options.size).substr(x + 1));
        if (!width || !height)
            throw UsageError(setup.replay ? "can't replay " + options.replayInput + ": it names no window size of 64 to 8192"
                                          : "--size must be WIDTHxHEIGHT, each 64 to 8192");
        setup.size = {int(*width), int(*height)};
    }
    if (options.mode.empty()) {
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
        setup.inputType = InputManager::StoredInputType();
    }
    setup.sim.autopilot = options.autopilot;
    setup.sim.autopilotReadies = false;  // the count-down waits for the intro, as for a person
    setup.sim.seatsAtOnce = true;        // a person's match on this device: nobody to find
    setup.sim.maxSeconds = 1e9;          // a person's match ends by its own rules
    return setup;
}

}  // namespace Velkor
