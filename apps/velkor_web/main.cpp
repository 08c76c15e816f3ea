// The game in a browser page: the title, the menus and the matches, one frame per animation frame.
// The profile lives in the page's IndexedDB (/velkor, synced after every frame that wrote it).
#include "apps/velkor_web/tutorial_report.h"
#include "arbiter/records/game_room_data.h"
#include "controls/input_manager.h"
#include "core/types/game_enums.h"
#include "engine/audio/sound_content.h"
#include "engine/audio/sound_player.h"
#include "engine/input/input_devices.h"
#include "engine/io/preferences.h"
#include "engine/loop/application.h"
#include "engine/platform/window.h"
#include "engine/render/gl_render_device.h"
#include "engine/util/enum_names.h"
#include "presentation/match/play_session.h"
#include "presentation/shown_game.h"
#include "profile/user/user_manager.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/runtime/next_match_context.h"
#include "screens/dialogs/escape_key.h"
#include "screens/kit/screen_hooks.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kDataDir = "/velkor";

// Online when the page came from a velkor server (its /play/), against that server; offline when
// opened from files or with ?offline.
std::string ServerOfThePage() {
    // clang-format off
    const bool online = EM_ASM_INT({
        var l = window.location;
        return (l.protocol == "http:" || l.protocol == "https:") && l.pathname.indexOf("/play/") == 0 && l.search.indexOf("offline") < 0;
    });
    // clang-format on
    return online ? std::string("ws://") + emscripten_run_script_string("window.location.host") + "/" : "";
}

bool TouchScreen() {
    return EM_ASM_INT({ return ("ontouchstart" in window) || navigator.maxTouchPoints > 0 ? 1 : 0; }) != 0;
}

// One line of the frames' figures in the console now and then, as `velkor play --stats` gives:
// the time between frames (the browser's whole frame) and our code's part of it, as medians and a
// 95th percentile, and the memory: the heap as the page holds it (it grows and never gives back)
// and what of it is in use.
struct FrameLog {
    std::vector<double> frameMs, workMs;
    void Add(double betweenMs, double ownMs) {
        frameMs.push_back(betweenMs);
        workMs.push_back(ownMs);
        if (frameMs.size() < 600) return;
        std::sort(frameMs.begin(), frameMs.end());
        std::sort(workMs.begin(), workMs.end());
        constexpr double kMiB = 1024.0 * 1024.0;
        std::printf(
            "velkor-stats {\"frames\":%zu,\"medianMs\":%.2f,\"p95Ms\":%.2f,\"ownMs\":%.2f,\"heapMiB\":%.1f,\"usedMiB\":%.1f,"
            "\"width\":%d,\"height\":%d}\n",
            frameMs.size(), frameMs[frameMs.size() / 2], frameMs[frameMs.size() * 95 / 100], workMs[workMs.size() / 2],
            double(emscripten_get_heap_size()) / kMiB, double(mallinfo().uordblks) / kMiB, EM_ASM_INT({ return Module.canvas.width; }),
            EM_ASM_INT({ return Module.canvas.height; }));
        frameMs.clear();
        workMs.clear();
    }
};

// A match's end in the console when its result screens show: the mode, this person's result and
// team, the score shown, and the room with its event count (the same in every device that
// followed that room to its end).
void SayResult(const Velkor::GameManagerView& view) {
    const auto& result = view.gameResult();
    const auto& room = view.room();
    const Velkor::Team team = view.userPlayerView ? view.userPlayerView->teamId : Velkor::Team::None;
    std::printf(
        "velkor-result {\"mode\":\"%s\",\"result\":\"%s\",\"team\":\"%s\",\"teamBlueScore\":%d,\"teamRedScore\":%d,"
        "\"room\":\"%s\",\"events\":%zu}\n",
        engine::EnumToString(view.currentMode()).c_str(), result ? engine::EnumToString(result->type).c_str() : "None",
        engine::EnumToString(team).c_str(), view.teamBlueScore, view.teamRedScore, room ? room->id.c_str() : "",
        room ? room->gameEvents.size() : std::size_t(0));
}

// Start-up done, with what the stored profile holds: the matches it counts and its trophies.
void SayReady() {
    auto* users = Velkor::UserManager::Instance();
    const auto stats = users ? users->Stats() : nullptr;
    std::printf("velkor-ready {\"tutorial\":%s,\"matches\":%lld,\"trophies\":%d}\n",
                users && users->userData->flags->tutorial ? "true" : "false",
                stats ? static_cast<long long>(stats->totalGameStats->playCount) : 0LL, users ? users->TotalTrophyCount() : 0);
}

struct WebGame {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderDevice> device;
    std::unique_ptr<engine::InputDevices> input;
    std::unique_ptr<engine::MixerSoundPlayer> sound;
    std::unique_ptr<Velkor::GameRuntime> runtime;
    std::unique_ptr<engine::Application::Scope> scope;
    std::unique_ptr<Velkor::PlaySession> session;
    Clock::time_point last = Clock::now();
    std::uint64_t frames = 0;
    bool started = false;  // the start-up finished
    FrameLog log;
};

WebGame* game = nullptr;

// The page's frame for the game, in CSS pixels: the window less its safe area.
glm::ivec2 PageSize() {
    double width = 1280, height = 720;
    emscripten_get_element_css_size("#frame", &width, &height);
    return {std::max(1, int(width)), std::max(1, int(height))};
}

// What the frame wrote to /velkor goes to IndexedDB; one sync at a time.
void Persist() {
    EM_ASM({
        if (Module.velkorSyncing) {
            Module.velkorSyncAgain = true;
            return;
        }
        Module.velkorSyncing = true;
        FS.syncfs(
            false, function(err) {
                Module.velkorSyncing = false;
                if (err) console.error("velkor: the profile could not be kept: " + err);
                if (Module.velkorSyncAgain) {
                    Module.velkorSyncAgain = false;
                    _velkor_persist();
                }
            });
    });
}

void Frame() {
    WebGame& g = *game;
    const auto start = Clock::now();
    const float dt = std::clamp(std::chrono::duration<float>(start - g.last).count(), 1.0f / 240.0f, 0.1f);
    g.last = start;
    auto events = g.input->Poll(g.window->pixelScale(), glm::vec2(g.window->drawableWidth(), g.window->drawableHeight()));
    for (auto& e : events)
        if (e.type == engine::InputEvent::Type::WindowResized) e.position = glm::vec2(g.window->drawableWidth(), g.window->drawableHeight());
    if (g.frames == 0) g.device->SkipPostProcessingNextFrame();
    g.session->Frame(dt, events, [&](float d) { g.runtime->app().Tick(d); });
    g.window->Present();
    Velkor::SayTutorial(glm::vec2(g.window->drawableWidth(), g.window->drawableHeight()));
    if (!g.started) {
        if (const auto done = g.runtime->StartUpResult()) {
            g.started = true;
            if (*done)
                SayReady();
            else
                std::fprintf(stderr, "velkor: %s\n", g.runtime->FailureReason().c_str());
        }
    }
    // From the page's start: what a person waited for the game.
    if (g.frames == 0) std::printf("velkor-first-frame {\"ms\":%.0f}\n", emscripten_performance_now());
    if (++g.frames % 120 == 0) Persist();
    g.log.Add(dt * 1000.0, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}

void Start() {
    game = new WebGame();
    WebGame& g = *game;
    std::string error;
    const glm::ivec2 size = PageSize();
    g.window = engine::Window::Open({"Velkor", size.x, size.y, true, false, true, false}, error);
    if (g.window) g.device = engine::GlRenderDevice::Create(error);
    if (!g.device) {
        std::fprintf(stderr, "velkor: %s\n", error.c_str());
        return;
    }
    g.input = std::make_unique<engine::InputDevices>();
    g.sound = engine::MixerSoundPlayer::Open(error);
    if (g.sound && !engine::LoadSoundContent(*g.sound, error)) g.sound.reset();

    Velkor::RuntimeOptions options;
    options.dataDir = kDataDir;
    options.serverUrl = ServerOfThePage();
    options.offline = options.serverUrl.empty();
    options.dressing = Velkor::ShownGameDressing();
    g.runtime = std::make_unique<Velkor::GameRuntime>(options);
    // A touch screen steers with the sticks until the person picks otherwise; the title reads it.
    auto& preferences = engine::Preferences::Shared();
    if (TouchScreen() && !preferences.HasKey(Velkor::InputManager::kInputTypeKey))
        preferences.SetInt(Velkor::InputManager::kInputTypeKey, static_cast<int>(Velkor::InputType::VirtualJoystick));
    auto& app = g.runtime->app();
    g.scope = std::make_unique<engine::Application::Scope>(app);
    Velkor::UseMenuMatchContexts(!g.runtime->serverUrl().empty());
    g.session = std::make_unique<Velkor::PlaySession>(app, *g.device, glm::ivec2(g.window->drawableWidth(), g.window->drawableHeight()));
    Velkor::Presentation& p = g.session->screen().presentation();
    p.sound = g.sound.get();
    if (TouchScreen()) p.inputType = Velkor::InputType::VirtualJoystick;
    p.onResultShown = SayResult;
    auto* device = g.device.get();
    p.postProcessing = [device](int level) { device->SetPostProcessing(level); };
    Velkor::BindScreenHooks({g.sound.get(), {}, [device](int level) { device->SetPostProcessing(level); }, {}, {}, {}, false, {}, {}});
    Velkor::ApplyDeviceSettings();
    g.session->onBackKey = [] { Velkor::HandleBackKey(); };
    auto* sound = g.sound.get();
    // Each scene is said in the console, for whoever drives the page (its tests).
    app.scenes().activeSceneChanged.Subscribe([sound](engine::Scene, engine::Scene next) {
        std::printf("velkor-scene %s\n", next.name.c_str());
        if (sound) sound->PlayMusic(engine::TryParseEnum<Velkor::GameMode>(next.name) ? "Music_Match" : "Music_Menu");
    });
    if (sound) sound->PlayMusic("Music_Menu");
    // The title shows while the game starts up, frame by frame: answers from a server come
    // between the page's frames.
    if (!g.runtime->BeginStartUp()) {
        std::fprintf(stderr, "velkor: %s\n", g.runtime->FailureReason().c_str());
        return;
    }
    // A hidden page stops drawing and keeps what it holds.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, [](int, const EmscriptenVisibilityChangeEvent* e, void*) -> EM_BOOL {
        if (e->hidden) {
            emscripten_pause_main_loop();
            Persist();
        } else {
            game->last = Clock::now();
            emscripten_resume_main_loop();
        }
        return EM_TRUE;
    });
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, [](int, const EmscriptenUiEvent*, void*) -> EM_BOOL {
        const glm::ivec2 size = PageSize();
        game->window->SetSize(size.x, size.y);
        return EM_TRUE;
    });
    emscripten_set_main_loop(Frame, 0, false);
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void velkor_persist() { Persist(); }
EMSCRIPTEN_KEEPALIVE void velkor_start() { Start(); }
}

// The page's stored profile comes back from IndexedDB first; the game starts once it is there.
int main() {
    EM_ASM({
        FS.mkdir('/velkor');
        FS.mount(IDBFS, {}, '/velkor');
        FS.syncfs(
            true, function(err) {
                if (err) console.error("velkor: the stored profile could not be read: " + err);
                _velkor_start();
            });
    });
    return 0;
}
