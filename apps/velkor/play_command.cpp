#include "apps/velkor/commands.h"
#include "arbiter/game_arbiter.h"
#include "controls/input_manager.h"
#include "core/json/json_form.h"
#include "core/startup/device_settings.h"
#include "engine/audio/sound_content.h"
#include "engine/audio/sound_player.h"
#include "engine/debug/dev_overlay.h"
#include "engine/input/input_devices.h"
#include "engine/input/input_recording.h"
#include "engine/io/directory_lock.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/log/log.h"
#include "engine/loop/application.h"
#include "engine/platform/window.h"
#include "engine/render/gl_render_device.h"
#include "engine/util/enum_names.h"
#include "engine/util/random.h"
#include "match/context/online_match_context.h"
#include "match/context/solo_match_context.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "scenes/presentation/play_session.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/runtime/next_match_context.h"
#include "scenes/sim/match_simulator.h"
#include "screens/dialogs/escape_key.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/settings_ui.h"
#include "screens/kit/screen_hooks.h"
#include "services/device/review.h"
#include "services/device/vibrator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace Velkor {
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The data directories of counted runs, in the system's temporary directory.
constexpr const char* kTemporaryDirPrefix = "velkor-play-";

// Frames (of 20 ms) the last save at exit may take: past a server's request time-out.
constexpr int kLastSaveFrames = 500;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size() - 1) + 0.5))];
}

double Round2(double v) { return std::round(v * 100.0) / 100.0; }

bool ParseSeed(const std::string& text, std::uint64_t& seed) {
    if (text.empty() || text.size() > 19 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    seed = std::stoull(text);
    return true;
}

// A recorded window size is held to what a live window may be: a replay is outside data, and the
// driver is not asked for a frame of a hundred million pixels.
glm::vec2 HeldToWindowLimits(glm::vec2 size) {
    const auto side = [](float v) {
        constexpr auto lo = float(engine::Window::kMinSide), hi = float(engine::Window::kMaxSide);
        return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
    };
    return {side(size.x), side(size.y)};
}

std::string Meta(const engine::InputRecording& r, const std::string& key) {
    auto it = r.meta.find(key);
    return it == r.meta.end() ? std::string() : it->second;
}

// Thrown for arguments a person got wrong: one line, exit 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What one run plays: from the arguments, or from the recording being replayed.
struct PlaySetup {
    SimulationOptions sim;
    InputType inputType = InputType::Mouse;
    glm::ivec2 size{1280, 720};
    bool sizeGiven = false;  // by --size or the recording: the screen and the settings leave it alone
    std::optional<engine::InputRecording> replay;
};

PlaySetup ReadSetup(PlayOptions options) {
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
        std::uint64_t width = 0, height = 0;
        if (x == std::string::npos || !ParseSeed(options.size.substr(0, x), width) || !ParseSeed(options.size.substr(x + 1), height) ||
            width < std::uint64_t(engine::Window::kMinSide) || height < std::uint64_t(engine::Window::kMinSide) ||
            width > std::uint64_t(engine::Window::kMaxSide) || height > std::uint64_t(engine::Window::kMaxSide))
            throw UsageError(setup.replay ? "can't replay " + options.replayInput + ": it names no window size of 64 to 8192"
                                          : "--size must be WIDTHxHEIGHT, each 64 to 8192");
        setup.size = {int(width), int(height)};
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
    if (!options.seed.empty() && !ParseSeed(options.seed, setup.sim.seed))
        throw UsageError(setup.replay ? recorded("its seed \"" + options.seed + "\" is not a whole number") : "--seed must be a whole number");
    if (options.seed.empty()) setup.sim.seed = std::random_device{}();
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
    setup.sim.seatsAtOnce = true;  // a person's match on this device: nobody to find
    setup.sim.maxSeconds = 1e9;    // a person's match ends by its own rules
    return setup;
}

// Ends a run whose server does not answer, when the person chose to play offline instead.
struct PlayOfflineInstead {};

// The server does not answer: the title screen asks whether to play on this device's own store.
bool AskToPlayOffline(PlaySession& session, engine::Window& window, engine::InputDevices& input, engine::Application& app,
                      const std::string& reason) {
    auto* box = MessageBox::Instance();
    if (!box) return false;
    auto answer = box->Show({reason + ".\nPlay offline on this device, or quit?", "Play offline", "Quit"});
    auto last = Clock::now();
    while (!answer.IsCompleted() && !session.quitRequested()) {
        const auto start = Clock::now();
        auto events = input.Poll(window.pixelScale(), glm::vec2(window.drawableWidth(), window.drawableHeight()));
        const float dt = std::clamp(std::chrono::duration<float>(start - last).count(), 1.0f / 240.0f, 0.1f);
        last = start;
        session.Frame(dt, events, [&app](float d) { app.Tick(d); });
        window.Present();
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
    }
    return answer.IsCompleted() && !answer.IsFaulted() && answer.Result();
}

int PlayOnce(const PlayOptions& options, bool& playOffline) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    PlaySetup setup;
    try {
        setup = ReadSetup(options);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "velkor play: %s\n", e.what());
        return 2;
    }
    const GameMode mode = setup.sim.mode;
    const bool whole = mode == GameMode::None;                            // title, menus and every match, not one match
    const bool counted = options.frames > 0 || setup.replay.has_value();  // frames of a fixed length

    // Without a display named anywhere, say so before the video drivers each complain in their own words.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const auto named = [](const char* variable) {
        const char* v = std::getenv(variable);
        return v && *v;
    };
    if (!named("SDL_VIDEODRIVER") && !named("DISPLAY") && !named("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "velkor play: no display to open a window on (SDL_VIDEODRIVER=offscreen draws without one); "
                     "`velkor sim` plays matches headless\n");
        return 1;
    }
    std::string error;
    auto window = engine::Window::Open({"Velkor", setup.size.x, setup.size.y, true, false, !options.stats && !counted, !setup.sizeGiven}, error);
    // SDL falls back to its offscreen driver when nothing else opens; only take that when asked.
    if (!window || (window->VideoDriver() == "offscreen" && !(asked && std::string(asked) == "offscreen"))) {
        std::fprintf(stderr, "velkor play: no display to open a window on (%s); `velkor sim` plays matches headless\n",
                     window ? "SDL_VIDEODRIVER=offscreen draws without one" : error.c_str());
        return 1;
    }
    auto device = engine::GlRenderDevice::Create(error);
    if (!device) {
        std::fprintf(stderr, "velkor play: %s\n", error.c_str());
        return 1;
    }

    engine::InputDevices input;
    // The developer's inspector, behind F3; a window that can't have it plays on without it.
    std::string overlayError;
    auto overlay = engine::DevOverlay::Create(*window, overlayError);
    if (overlay) input.SetRawEventHook([&overlay](const void* e) { return overlay->HandleEvent(e); });
    engine::FrameTimings timings;
    auto& vibrator = Zorv::Vibrator::Instance();
    vibrator.SetDevice([&input](const Zorv::Vibrator::Pulse& p) {
        const float strength = float(p.amplitude) / 255.0f;
        return input.Rumble(strength, strength, float(p.milliseconds) / 1000.0f);
    });

    // A counted or replayed run is a measurement or a check: it leaves the player's own profile alone.
    const bool temporary = options.dataDir.empty() && counted;
    fs::path dataDir;
    int code = 0;
    std::vector<double> frameMs, ownMs, deviceMs;
    std::vector<int> drawCalls;
    try {
        if (temporary) {
            // Those of counted runs that were killed before they could tidy up.
            engine::DirectoryLock::RemoveAbandoned(fs::temp_directory_path(), kTemporaryDirPrefix);
            std::string templ = (fs::temp_directory_path() / (std::string(kTemporaryDirPrefix) + "XXXXXX")).string();
            if (!::mkdtemp(templ.data())) throw std::runtime_error("can't create a temporary data directory");
            dataDir = templ;
        }
        RuntimeOptions runtimeOptions;
        if (temporary) runtimeOptions.dataDir = dataDir;
        if (!options.dataDir.empty()) runtimeOptions.dataDir = options.dataDir;
        // A measured or replayed run in a fresh directory seats the same account every time, so
        // its room record repeats byte for byte.
        if (counted) runtimeOptions.newAccountId = "pilot";
        runtimeOptions.serverUrl = options.serverUrl;
        runtimeOptions.offline = options.offline;
        GameRuntime runtime(runtimeOptions);

        std::unique_ptr<engine::InputRecorder> recorder;
        if (!options.recordInput.empty()) {
            std::map<std::string, std::string> meta{{"mode", whole ? "" : engine::EnumToString(mode)},
                                                    {"character", setup.sim.character ? engine::EnumToString(*setup.sim.character) : ""},
                                                    {"seed", std::to_string(setup.sim.seed)},
                                                    {"input", engine::EnumToString(setup.inputType)},
                                                    {"autopilot", setup.sim.autopilot ? "1" : "0"},
                                                    {"width", std::to_string(window->drawableWidth())},
                                                    {"height", std::to_string(window->drawableHeight())}};
            recorder = engine::InputRecorder::Create(options.recordInput, meta, error);
            if (!recorder) throw std::runtime_error(error);
        }

        engine::Application& app = runtime.app();
        engine::Application::Scope scope(app);
        // Matches started from the menu draw from the application's stream: seeded, a replay
        // meets the same matches.
        engine::Random::Seed(setup.sim.seed);
        // Sound is a nicety: with no device the mixer falls back to its dummy driver, and content
        // that fails to load leaves the match silent rather than unplayable.
        std::string soundError;
        auto sound = engine::MixerSoundPlayer::Open(soundError);
        if (sound && !engine::LoadSoundContent(*sound, soundError)) sound.reset();
        // Menus and matches each have their loop.
        const auto music = [&sound](const std::string& scene) {
            if (!sound) return;
            const bool match = engine::TryParseEnum<GameMode>(scene).has_value();
            sound->PlayMusic(match ? "Music_Match" : "Music_Menu");
        };
        music(whole ? "Title" : engine::EnumToString(mode));

        PlaySession session(app, *device, {window->drawableWidth(), window->drawableHeight()});
        bool playAgain = false;
        bool vibrationOn = true;
        Presentation& shown = session.screen().presentation();
        shown.sound = sound.get();
        shown.vibrate = [&vibrator, &vibrationOn](float seconds, float intensity) {
            if (vibrationOn) vibrator.VibrateSeconds(seconds, intensity);
        };
        shown.postProcessing = [&device](int level) { device->SetPostProcessing(level); };
        shown.inputType = setup.inputType;
        const auto quit = [&session] {
            if (auto* users = UserManager::Instance()) users->SaveUserDataAsync();
            session.RequestQuit();
        };
        if (!whole) {
            shown.onPlayAgain = [&] { playAgain = true; };
            shown.onQuit = quit;
        }
        BindScreenHooks({sound.get(), [&vibrationOn](bool on) { vibrationOn = on; },
                         [&device](int level) { device->SetPostProcessing(level); },
                         [](const std::string& url) { Zorv::Review::OpenUrl(url); }, quit, [&input] { return input.PadCount() > 0; },
                         true,
                         [&window, &setup](bool fullscreen, int sizeIndex) {
                             if (setup.replay) return;
                             window->SetFullscreen(fullscreen);
                             // A size asked for on the command line, or none chosen yet, stands.
                             if (fullscreen || setup.sizeGiven || !engine::Preferences::Shared().HasKey(SettingsUI::WindowSizeKey)) return;
                             const auto& size = DeviceSettings::kWindowSizes[std::clamp(sizeIndex, 0, DeviceSettings::kWindowSizeCount - 1)];
                             window->SetSize(size[0], size[1]);
                         },
                         [&shown](InputType type) { shown.inputType = type; }});
        ApplyDeviceSettings();
        // The back key goes through the screens front to back; the quit question is the last.
        session.onBackKey = [&session] {
            if (!HandleBackKey()) session.RequestQuit();
        };
        session.onTextInput = [&input, &window](bool on, glm::vec2 min, glm::vec2 max) {
            input.SetTextInput(on);
            const float scale = window->pixelScale() > 0.0f ? window->pixelScale() : 1.0f;
            if (on) input.SetTextInputArea(min / scale, max / scale);
        };
        const auto sceneToken = app.scenes().activeSceneChanged.Subscribe([&](engine::Scene, engine::Scene next) { music(next.name); });
        // The title screen shows while the game starts up.
        if (!runtime.RunStartUp()) {
            if (!runtime.ServerDoesNotAnswer()) throw std::runtime_error(runtime.FailureReason());
            if (!counted && AskToPlayOffline(session, *window, input, app, runtime.FailureReason())) throw PlayOfflineInstead{};
            throw std::runtime_error(runtime.FailureReason() + "; `velkor play --offline` plays on this device's own store");
        }

        // A damaged settings file was set aside: said once here, and in the game.
        if (const auto& notice = runtime.preferencesNotice(); !notice.empty()) {
            std::fprintf(stderr, "velkor play: %s\n", notice.c_str());
            if (auto* box = MessageBox::Instance()) box->Show({"Your settings were damaged and start afresh.\n" + notice, "OK"});
        }
        // With a server, the menu's play buttons find online rooms for the modes played online; the
        // others are played here, where no pilots are being found.
        const bool online = !runtime.serverUrl().empty();
        SetDefaultMatchContext([online](GameMode m) {
            auto* modes = GameModeManager::Instance();
            auto settings = modes ? modes->GetModeSetting(m) : nullptr;
            if (online && settings && settings->supportNetwork) return OnlineMatchContext();
            MatchContext offline = SoloMatchContext();
            offline.computerSeatsTrickleIn = false;
            return offline;
        });
        std::optional<MatchSimulator> match;
        int index = 1;
        if (!whole) {
            match.emplace(runtime, setup.sim);
            match->Begin(index);
        }
        bool over = false;
        const auto step = [&](float dt) {
            if (match && !over)
                over = !match->Step(dt);
            else
                app.Tick(dt);
        };

        auto last = Clock::now();
        engine::Image shot;
        bool haveShot = false;
        const std::size_t replayFrames = setup.replay ? setup.replay->frames.size() : 0;
        for (std::size_t frame = 0;; ++frame) {
            if (options.frames > 0 && frame >= std::size_t(options.frames)) break;
            if (setup.replay && frame >= replayFrames) break;
            const auto start = Clock::now();
            std::vector<engine::InputEvent> events;
            float dt = MatchSimulator::kFrameTime;
            if (setup.replay) {
                events = setup.replay->frames[frame].events;
                dt = setup.replay->frames[frame].deltaTime;
                for (auto& e : events)
                    if (e.type == engine::InputEvent::Type::WindowResized) e.position = HeldToWindowLimits(e.position);
            } else {
                events = input.Poll(window->pixelScale(), glm::vec2(window->drawableWidth(), window->drawableHeight()));
                for (auto& e : events)
                    if (e.type == engine::InputEvent::Type::WindowResized) e.position = glm::vec2(window->drawableWidth(), window->drawableHeight());
                if (!counted) dt = std::clamp(std::chrono::duration<float>(start - last).count(), 1.0f / 240.0f, 0.1f);
            }
            last = start;
            // F11 and F3 are the window's own (fullscreen, the inspector); they change nothing in the
            // game, so they are not recorded.
            std::erase_if(events, [&](const engine::InputEvent& e) {
                if (e.type != engine::InputEvent::Type::KeyDown || (e.key != engine::Key::F11 && e.key != engine::Key::F3)) return false;
                if (e.key == engine::Key::F11 && !setup.replay) window->SetFullscreen(!window->fullscreen());
                if (e.key == engine::Key::F3 && overlay) overlay->Toggle();
                return true;
            });
            if (recorder) recorder->AddFrame(dt, events);
            session.Frame(dt, events, step);
            if (playAgain && match) {
                playAgain = false;
                match->End();
                match->Begin(++index);
                over = false;
            }
            const double tick = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (!options.screenshot.empty()) {
                if (!device->ReadPixels(shot)) throw std::runtime_error("can't read the frame back");
                haveShot = true;
            }
            if (overlay && overlay->visible()) {
                const auto& last = session.screen().renderer().lastFrame();
                timings.Push(float(tick));
                timings.updateMs = float(tick - last.deviceMs - last.walkMs);
                timings.renderMs = float(last.walkMs + last.deviceMs);
                timings.drawCalls = last.drawCalls();
                overlay->Draw(app.world(), timings);
            }
            const auto presentStart = Clock::now();
            window->Present();
            const double present = std::chrono::duration<double, std::milli>(Clock::now() - presentStart).count();
            const auto& f = session.screen().renderer().lastFrame();
            frameMs.push_back(tick + present);
            deviceMs.push_back(f.deviceMs + present);
            ownMs.push_back(tick - f.deviceMs);
            drawCalls.push_back(f.drawCalls());
            if (session.quitRequested()) break;
            // A person's frames stop at 144 a second where the display does not pace them, so a
            // menu does not spend every core drawing frames nobody can see.
            if (!counted) {
                constexpr auto kShortest = std::chrono::microseconds(1'000'000 / 144);
                if (const auto spent = Clock::now() - start; spent < kShortest) std::this_thread::sleep_for(kShortest - spent);
            }
        }
        app.scenes().activeSceneChanged.Unsubscribe(sceneToken);
        // The profile's last save goes out before the program does; one that still does not reach
        // the store is tried once more, and said (below) when that fails too.
        runtime.RunUntil([] { return false; }, MatchSimulator::kFrameTime, 3);
        std::optional<std::string> unsaved;
        if (auto* users = UserManager::Instance(); users && users->saveFailure()) {
            auto last = users->SaveUserDataAsync();
            runtime.RunUntil([&] { return last.IsCompleted(); }, MatchSimulator::kFrameTime, kLastSaveFrames);
            if (!last.IsCompleted() || !last.Result()) unsaved = users->saveFailure().value_or("the store did not answer");
        }
        if (recorder && !recorder->Flush()) throw std::runtime_error("can't write " + options.recordInput);
        if (!options.roomRecord.empty()) {
            auto* arbiter = GameArbiter::Instance();
            auto room = arbiter ? arbiter->LastUpdatedGameRoomData() : nullptr;
            if (!room) throw std::runtime_error("no match was played, so there is no room record to write to " + options.roomRecord);
            std::string why;
            if (!engine::WriteFileAtomically(options.roomRecord, ToJsonText(*room), &why))
                throw std::runtime_error("can't write " + options.roomRecord + ": " + why);
        }
        std::string shotError;
        if (haveShot && !engine::WritePng(options.screenshot, shot, &shotError))
            throw std::runtime_error("can't write " + options.screenshot + ": " + shotError);
        if (unsaved) throw std::runtime_error("the profile could not be saved: " + *unsaved);
    } catch (const PlayOfflineInstead&) {
        playOffline = true;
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
        line["medianMs"] = Round2(Percentile(frameMs, 0.5));
        line["p95Ms"] = Round2(Percentile(frameMs, 0.95));
        line["drawCalls"] = Percentile(calls, 0.5);
        line["ownMs"] = Round2(Percentile(ownMs, 0.5));
        line["driverMs"] = Round2(Percentile(deviceMs, 0.5));
        const double total = Percentile(ownMs, 0.5) + Percentile(deviceMs, 0.5);
        line["ownShare"] = total > 0 ? std::round(Percentile(ownMs, 0.5) / total * 1000.0) / 1000.0 : 0.0;
        line["driver"] = device->DriverName();
        std::printf("%s\n", line.dump().c_str());
    }
    return code;
}

}  // namespace

int RunPlay(const PlayOptions& options) {
    bool playOffline = false;
    const int code = PlayOnce(options, playOffline);
    if (!playOffline) return code;
    PlayOptions offline = options;
    offline.offline = true;
    return PlayOnce(offline, playOffline);
}

}  // namespace Velkor
