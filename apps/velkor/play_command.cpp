#include "apps/velkor/commands.h"
#include "engine/audio/sound_content.h"
#include "engine/audio/sound_player.h"
#include "engine/input/input_devices.h"
#include "engine/log/log.h"
#include "engine/loop/application.h"
#include "engine/platform/window.h"
#include "engine/render/gl_render_device.h"
#include "engine/scene/game_object.h"
#include "engine/util/enum_names.h"
#include "scenes/arena/arena_builder.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/sim/match_simulator.h"
#include "services/device/vibrator.h"
#include "view/match/match_screen.h"
#include "view/match/game_manager_view.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace Velkor {
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size() - 1) + 0.5))];
}

// Until the controls land, the window only answers closing, Escape and the fullscreen key.
bool QuitAsked(engine::InputDevices& input, engine::Window& window) {
    bool quit = false;
    for (const auto& e : input.Poll(window.pixelScale(), glm::vec2(window.drawableWidth(), window.drawableHeight()))) {
        if (e.type == engine::InputEvent::Type::Quit) quit = true;
        if (e.type == engine::InputEvent::Type::KeyDown && e.key == engine::Key::Escape) quit = true;
        if (e.type == engine::InputEvent::Type::KeyDown && e.key == engine::Key::F11) window.SetFullscreen(!window.fullscreen());
    }
    return quit;
}

}  // namespace

int RunPlay(const PlayOptions& options) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    auto mode = engine::TryParseEnum<GameMode>(options.mode);
    if (!mode || *mode == GameMode::None || *mode == GameMode::Max) {
        std::fprintf(stderr, "velkor play: unknown mode \"%s\"\n", options.mode.c_str());
        return 2;
    }
    SimulationOptions sim;
    sim.mode = *mode;
    if (!options.character.empty()) {
        auto c = engine::TryParseEnum<CharacterId>(options.character);
        if (!c || *c == CharacterId::None) {
            std::fprintf(stderr, "velkor play: unknown character \"%s\"\n", options.character.c_str());
            return 2;
        }
        sim.character = *c;
    }
    const bool digits = !options.seed.empty() && options.seed.size() <= 19 &&
                        std::all_of(options.seed.begin(), options.seed.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!options.seed.empty() && !digits) {
        std::fprintf(stderr, "velkor play: --seed must be a whole number\n");
        return 2;
    }
    sim.seed = digits ? std::stoull(options.seed) : std::random_device{}();
    if (options.frames < 0) {
        std::fprintf(stderr, "velkor play: --frames must not be negative\n");
        return 2;
    }

    std::string error;
    auto window = engine::Window::Open({"Velkor", 1280, 720, true, false, !options.stats && options.frames == 0}, error);
    // SDL falls back to its offscreen driver when nothing else opens; only take that when asked.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!window || (window->VideoDriver() == "offscreen" && !(asked && std::string(asked) == "offscreen"))) {
        std::fprintf(stderr, "velkor play: no display to open a window on (%s)\n",
                     window ? "set SDL_VIDEODRIVER=offscreen to draw without one" : error.c_str());
        return 1;
    }
    auto device = engine::GlRenderDevice::Create(error);
    if (!device) {
        std::fprintf(stderr, "velkor play: %s\n", error.c_str());
        return 1;
    }

    engine::InputDevices input;
    auto& vibrator = Zorv::Vibrator::Instance();
    vibrator.SetDevice([&input](const Zorv::Vibrator::Pulse& p) {
        const float strength = float(p.amplitude) / 255.0f;
        return input.Rumble(strength, strength, float(p.milliseconds) / 1000.0f);
    });

    const bool temporary = options.dataDir.empty();
    fs::path dataDir;
    int code = 0;
    std::vector<double> frameMs, ownMs, deviceMs;
    std::vector<int> drawCalls;
    try {
        if (temporary) {
            std::string templ = (fs::temp_directory_path() / "velkor-play-XXXXXX").string();
            if (!::mkdtemp(templ.data())) throw std::runtime_error("can't create a temporary data directory");
            dataDir = templ;
        } else {
            dataDir = options.dataDir;
        }
        RuntimeOptions runtimeOptions;
        runtimeOptions.dataDir = dataDir;
        runtimeOptions.serverUrl = options.serverUrl;
        if (temporary) runtimeOptions.newAccountId = "pilot";
        GameRuntime runtime(runtimeOptions);
        if (!runtime.RunStartUp()) throw std::runtime_error(runtime.FailureReason());
        MatchSimulator match(runtime, sim);
        match.Begin(1);

        engine::Application& app = runtime.app();
        engine::Application::Scope scope(app);
        // Sound is a nicety: with no device the mixer falls back to its dummy driver, and content
        // that fails to load leaves the match silent rather than unplayable.
        std::string soundError;
        auto sound = engine::MixerSoundPlayer::Open(soundError);
        if (sound && !engine::LoadSoundContent(*sound, soundError)) sound.reset();
        if (sound) sound->PlayMusic("Music_Match");
        MatchScreen screen(app, *device, {window->drawableWidth(), window->drawableHeight()}, [&](GameManagerView& host) {
            host.layout = ArenaLayout{ArenaGeometry::HalfLength, ArenaGeometry::HalfWidth, ArenaGeometry::WallThickness,
                                      ArenaGeometry::GoalHalfWidth, ArenaGeometry::GoalDepth,
                                      *mode == GameMode::TeamSoccer || *mode == GameMode::Tutorial};
            host.postProcessing = [&device](int level) { device->SetPostProcessing(level); };
            host.sound = sound.get();
            host.vibrate = [&vibrator](float seconds, float intensity) { vibrator.VibrateSeconds(seconds, intensity); };
        });

        // Counted runs step the simulation's own frame, so the same arguments draw the same frames;
        // a person watching gets real time.
        auto last = Clock::now();
        engine::Image shot;
        bool haveShot = false;
        for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
            if (QuitAsked(input, *window)) break;
            const auto start = Clock::now();
            const float real = std::clamp(std::chrono::duration<float>(start - last).count(), 1.0f / 240.0f, 0.1f);
            last = start;
            if (!match.Step(options.frames > 0 ? MatchSimulator::kFrameTime : real)) break;
            const double tick = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // Which frame is the last is known only afterwards (the match may end first): keep each.
            if (!options.screenshot.empty()) {
                if (!device->ReadPixels(shot)) throw std::runtime_error("can't read the frame back");
                haveShot = true;
            }
            const auto presentStart = Clock::now();
            window->Present();
            const double present = std::chrono::duration<double, std::milli>(Clock::now() - presentStart).count();
            const auto& f = screen.renderer().lastFrame();
            frameMs.push_back(tick + present);
            deviceMs.push_back(f.deviceMs + present);
            ownMs.push_back(tick - f.deviceMs);
            drawCalls.push_back(f.drawCalls());
        }
        if (haveShot && !engine::WritePng(options.screenshot, shot)) throw std::runtime_error("can't write " + options.screenshot);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkor play: %s\n", e.what());
        code = 1;
    }
    vibrator.SetDevice(nullptr);
    if (temporary && !dataDir.empty()) {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    if (options.stats && code == 0) {
        std::vector<double> calls(drawCalls.begin(), drawCalls.end());
        nlohmann::ordered_json line;
        line["frames"] = frameMs.size();
        line["medianMs"] = std::round(Percentile(frameMs, 0.5) * 100.0) / 100.0;
        line["p95Ms"] = std::round(Percentile(frameMs, 0.95) * 100.0) / 100.0;
        line["drawCalls"] = Percentile(calls, 0.5);
        line["ownMs"] = std::round(Percentile(ownMs, 0.5) * 100.0) / 100.0;
        line["driverMs"] = std::round(Percentile(deviceMs, 0.5) * 100.0) / 100.0;
        const double total = Percentile(ownMs, 0.5) + Percentile(deviceMs, 0.5);
        line["ownShare"] = total > 0 ? std::round(Percentile(ownMs, 0.5) / total * 1000.0) / 1000.0 : 0.0;
        line["driver"] = device->DriverName();
        std::printf("%s\n", line.dump().c_str());
    }
    return code;
}

}  // namespace Velkor
