// `velkor play`: one run of the game in a window, from the arguments or a recording.
#include "apps/commands/commands.h"
#include "apps/velkor/play_frames.h"
#include "apps/velkor/play_profile.h"
#include "apps/velkor/play_setup.h"
#include "apps/velkor/play_window.h"
#include "arbiter/game_arbiter.h"
#include "core/json/json_form.h"
#include "core/startup/device_settings.h"
#include "engine/audio/sound_content.h"
#include "engine/audio/sound_player.h"
#include "engine/input/input_recording.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/log/log.h"
#include "engine/loop/application.h"
#include "engine/util/enum_names.h"
#include "engine/util/random.h"
#include "presentation/match/play_session.h"
#include "presentation/replay/judged_result.h"
#include "profile/user/user_manager.h"
#include "scenes/replay/match_replay_recorder.h"
#include "scenes/replay/replay_home.h"
#include "scenes/replay/replay_player.h"
#include "scenes/replay/watch_match_context.h"
#include "scenes/runtime/next_match_context.h"
#include "screens/dialogs/escape_key.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/settings_ui.h"
#include "screens/kit/screen_hooks.h"
#include "services/device/review.h"
#include "services/device/vibrator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <thread>

namespace Velkor {
namespace {

using Clock = std::chrono::steady_clock;

// Ends a run whose server does not answer, when the person chose to play offline instead.
struct PlayOfflineInstead {};

// The server does not answer: the title screen asks whether to play on this device's own store.
bool AskToPlayOffline(PlaySession& session, PlayWindow& shown, engine::Application& app, const std::string& reason) {
    auto* box = MessageBox::Instance();
    if (!box) return false;
    auto answer = box->Show({reason + ".\nPlay offline on this device, or quit?", "Play offline", "Quit"});
    auto last = Clock::now();
    auto& window = *shown.window;
    while (!answer.IsCompleted() && !session.quitRequested()) {
        const auto start = Clock::now();
        auto events = shown.input->Poll(window.pixelScale(), glm::vec2(window.drawableWidth(), window.drawableHeight()));
        const float dt = std::clamp(std::chrono::duration<float>(start - last).count(), 1.0f / 240.0f, 0.1f);
        last = start;
        session.Frame(dt, events, [&app](float d) { app.Tick(d); });
        window.Present();
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
    }
    return answer.IsCompleted() && !answer.IsFaulted() && answer.Result();
}

// How the run began: what a recording of it, and each match's replay, keep.
std::map<std::string, std::string> RunMeta(const PlaySetup& setup, const engine::Window& window) {
    return {{"mode", setup.whole() ? "" : engine::EnumToString(setup.sim.mode)},
            {"character", setup.sim.character ? engine::EnumToString(*setup.sim.character) : ""},
            {"seed", std::to_string(setup.sim.seed)},
            {"input", engine::EnumToString(setup.inputType)},
            {"autopilot", setup.sim.autopilot ? "1" : "0"},
            {"width", std::to_string(window.drawableWidth())},
            {"height", std::to_string(window.drawableHeight())}};
}

std::unique_ptr<engine::InputRecorder> StartRecording(const PlayOptions& options, const PlaySetup& setup, const engine::Window& window) {
    if (options.recordInput.empty()) return nullptr;
    std::string error;
    auto recorder = engine::InputRecorder::Create(options.recordInput, RunMeta(setup, window), error);
    if (!recorder) throw std::runtime_error(error);
    return recorder;
}

// Sound is a nicety: with no device the mixer falls back to its dummy driver, and content that
// fails to read leaves the game silent rather than unplayable. The clips are synthesised while the
// first frames show, and join the player when they are ready.
struct DeviceSound {
    std::unique_ptr<engine::MixerSoundPlayer> player;
    std::unique_ptr<engine::SoundSynthesis> synthesis;
    std::string music;  // the loop the scene asked for, started again once the loops are there

    void PlayMusic(const std::string& name) {
        music = name;
        if (player) player->PlayMusic(name);
    }
    void FinishSynthesis() {
        if (!synthesis || !synthesis->TryFinish(*player)) return;
        synthesis.reset();
        player->PlayMusic(music);
    }
};

DeviceSound OpenSound() {
    std::string error;
    DeviceSound sound;
    sound.player = engine::MixerSoundPlayer::Open(error);
    auto recipes = sound.player ? engine::ReadSoundRecipes(error) : std::nullopt;
    if (recipes)
        sound.synthesis = std::make_unique<engine::SoundSynthesis>(std::move(*recipes));
    else
        sound.player.reset();
    return sound;
}

// What the device gives the session's screens and matches: sound, rumble, post-processing, the
// screens' hooks, the back key and text input.
struct DeviceHooks {
    bool vibrationOn = true;
    bool playAgain = false;
};

void WireSession(PlaySession& session, PlayWindow& shown, engine::MixerSoundPlayer* sound, const PlaySetup& setup,
                 DeviceHooks& hooks) {
    auto& device = *shown.device;
    Presentation& p = session.screen().presentation();
    p.sound = sound;
    p.vibrate = [&hooks](float seconds, float intensity) {
        if (hooks.vibrationOn) Zorv::Vibrator::Instance().VibrateSeconds(seconds, intensity);
    };
    p.postProcessing = [&device](int level) { device.SetPostProcessing(level); };
    p.inputType = setup.inputType;
    const auto quit = [&session] {
        if (auto* users = UserManager::Instance()) users->SaveUserDataAsync();
        session.RequestQuit();
    };
    if (!setup.whole()) {
        p.onPlayAgain = [&hooks] { hooks.playAgain = true; };
        p.onQuit = quit;
    }
    auto* input = shown.input.get();
    auto* window = shown.window.get();
    BindScreenHooks({sound, [&hooks](bool on) { hooks.vibrationOn = on; }, [&device](int level) { device.SetPostProcessing(level); },
                     [](const std::string& url) { Zorv::Review::OpenUrl(url); }, quit, [input] { return input->PadCount() > 0; },
                     true,
                     [window, &setup](bool fullscreen, int sizeIndex) {
                         if (setup.replay) return;
                         window->SetFullscreen(fullscreen);
                         // A size asked for on the command line, or none chosen yet, stands.
                         if (fullscreen || setup.sizeGiven || !engine::Preferences::Shared().HasKey(SettingsUI::WindowSizeKey)) return;
                         const auto& size = DeviceSettings::kWindowSizes[std::clamp(sizeIndex, 0, DeviceSettings::kWindowSizeCount - 1)];
                         window->SetSize(size[0], size[1]);
                     },
                     [&p](InputType type) { p.inputType = type; }});
    ApplyDeviceSettings();
    // The back key goes through the screens front to back; the quit question is the last.
    session.onBackKey = [&session] {
        if (!HandleBackKey()) session.RequestQuit();
    };
    session.onTextInput = [input, window](bool on, glm::vec2 min, glm::vec2 max) {
        input->SetTextInput(on);
        const float scale = window->pixelScale() > 0.0f ? window->pixelScale() : 1.0f;
        if (on) input->SetTextInputArea(min / scale, max / scale);
    };
}

// What a run leaves behind when asked: the last match's room record and the last frame's picture.
void WriteOutputs(const PlayOptions& options, const PlayFrames& frames) {
    if (!options.roomRecord.empty()) {
        auto* arbiter = GameArbiter::Instance();
        auto room = arbiter ? arbiter->LastUpdatedGameRoomData() : nullptr;
        if (!room) throw std::runtime_error("no match was played, so there is no room record to write to " + options.roomRecord);
        std::string why;
        if (!engine::WriteFileAtomically(options.roomRecord, ToJsonText(*room), &why))
            throw std::runtime_error("can't write " + options.roomRecord + ": " + why);
    }
    std::string shotError;
    if (frames.havePicture && !engine::WritePng(options.screenshot, frames.picture, &shotError))
        throw std::runtime_error("can't write " + options.screenshot + ": " + shotError);
}

int PlayOnce(const PlayOptions& options, bool& playOffline) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    PlaySetup setup;
    try {
        setup = ReadPlaySetup(options);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "velkor play: %s\n", e.what());
        return 2;
    }
    const bool counted = options.frames > 0 || setup.replay.has_value();  // frames of a fixed length
    auto shown = PlayWindow::Open(setup, !options.stats && !counted);
    if (!shown) return 1;

    int code = 0;
    std::optional<nlohmann::ordered_json> stats;
    try {
        PlayProfile profile(options, counted);
        GameRuntime runtime(profile.runtimeOptions());
        auto recorder = StartRecording(options, setup, *shown->window);

        engine::Application& app = runtime.app();
        engine::Application::Scope scope(app);
        // Matches started from the menu draw from the application's stream: seeded, a replay
        // meets the same matches.
        engine::Random::Seed(setup.sim.seed);
        auto sound = OpenSound();
        // Menus and matches each have their loop.
        const auto music = [&sound](const std::string& scene) {
            const bool match = engine::TryParseEnum<GameMode>(scene).has_value();
            sound.PlayMusic(match ? "Music_Match" : "Music_Menu");
        };
        music(setup.whole() ? "Title" : engine::EnumToString(setup.sim.mode));

        PlaySession session(app, *shown->device, {shown->window->drawableWidth(), shown->window->drawableHeight()});
        DeviceHooks hooks;
        WireSession(session, *shown, sound.player.get(), setup, hooks);
        const auto sceneToken = app.scenes().activeSceneChanged.Subscribe([&](engine::Scene, engine::Scene next) { music(next.name); });
        // The title screen shows while the game starts up.
        if (!runtime.RunStartUp()) {
            if (!runtime.ServerDoesNotAnswer()) throw std::runtime_error(runtime.FailureReason());
            if (!counted && AskToPlayOffline(session, *shown, app, runtime.FailureReason())) throw PlayOfflineInstead{};
            throw std::runtime_error(runtime.FailureReason() + "; `velkor play --offline` plays on this device's own store");
        }
        // A damaged settings file was set aside: said once here, and in the game.
        if (const auto& notice = runtime.preferencesNotice(); !notice.empty()) {
            std::fprintf(stderr, "velkor play: %s\n", notice.c_str());
            if (auto* box = MessageBox::Instance()) box->Show({"Your settings were damaged and start afresh.\n" + notice, "OK"});
        }
        UseMenuMatchContexts(!runtime.serverUrl().empty());
        std::optional<MatchSimulator> match;
        int index = 1;
        std::shared_ptr<ReplayPlayer> watching;
        if (setup.watch) {
            watching = std::make_shared<ReplayPlayer>(setup.watch);
            watching->SetSpeed(setup.watchSpeed);
            watching->Seek(setup.watchAt);
            BeginWatching(runtime, watching);
        } else if (!setup.whole()) {
            match.emplace(runtime, setup.sim);
            match->Begin(index);
        }
        // Every match played here keeps its replay, with the input that played it.
        MatchReplayRecorder replays(runtime.paths().dataDir);
        SetReplaysDataDir(runtime.paths().dataDir);
        replays.resultOf = [] { return JudgedResult(); };
        replays.SetBegan(RunMeta(setup, *shown->window));
        bool over = false;
        PlayFrames frames{app, *shown, session, setup};
        frames.frames = options.frames;
        frames.counted = counted;
        frames.keepPicture = !options.screenshot.empty();
        frames.measure = options.stats;
        frames.recorder = recorder.get();
        frames.onInput = [&replays](float dt, const std::vector<engine::InputEvent>& events) {
            auto list = nlohmann::json::array();
            for (const auto& e : events) list.push_back(nlohmann::json::parse(engine::InputEventToJson(e)));
            replays.Input(dt, std::move(list));
        };
        frames.step = [&](float dt) {
            if (match && !over)
                over = !match->Step(dt);
            else
                app.Tick(dt);
            replays.Frame(dt);
        };
        frames.afterFrame = [&] {
            sound.FinishSynthesis();
            if (!hooks.playAgain || !match) return;
            hooks.playAgain = false;
            match->End();
            match->Begin(++index);
            over = false;
        };
        frames.Run();
        app.scenes().activeSceneChanged.Unsubscribe(sceneToken);
        // The profile's last save goes out before the program does, said (below) when it fails.
        const auto unsaved = PlayProfile::SaveAtExit(runtime);
        if (recorder && !recorder->Flush()) throw std::runtime_error("can't write " + options.recordInput);
        WriteOutputs(options, frames);
        if (unsaved) throw std::runtime_error("the profile could not be saved: " + *unsaved);
        if (options.stats) stats = frames.figures.Line(shown->device->DriverName());
    } catch (const PlayOfflineInstead&) {
        playOffline = true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkor play: %s\n", e.what());
        code = 1;
    }
    if (stats && code == 0) std::printf("%s\n", stats->dump().c_str());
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
