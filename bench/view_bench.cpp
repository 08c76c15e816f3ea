// One drawn frame of the match view at 1280x720 on the offscreen context: six pilots, the ball in
// flight and their labels, against the empty arena, in the same run. ReadPixels ends each frame so
// the driver's work is inside the measurement.
#include "arbiter/records/game_events.h"
#include "arbiter/records/game_room_data.h"
#include "engine/loop/application.h"
#include "engine/platform/window.h"
#include "engine/render/gl_render_device.h"
#include "engine/scene/game_object.h"
#include "presentation/match/game_screen.h"
#include "view/match/game_manager_view.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace Velkor;

// Builds the room that the view draws. At most six pilots are allowed, since ships has six entries
// and is indexed by seat. With none, the ball's state is None, which leaves the arena empty.
std::shared_ptr<GameRoomData> SoccerRoom(int pilots) {
    auto room = std::make_shared<GameRoomData>();
    room->mode = GameMode::TeamSoccer;
    const CharacterId ships[] = {CharacterId::Bomber, CharacterId::Defender, CharacterId::Cruiser,
                                 CharacterId::Fighter, CharacterId::Stealth, CharacterId::Jumper};
    for (int i = 0; i < pilots; ++i) {
        auto seat = std::make_shared<PlayerData>();
        seat->uid = "pilot" + std::to_string(i);
        // Seats 1 and 2 have Cyrillic and Japanese names, so the labels need glyphs beyond Latin.
        seat->displayName = i == 1 ? "Ёжик" : i == 2 ? "ソラ"
                                                     : "Pilot" + std::to_string(i);
        seat->team = i % 2 ? Team::Red : Team::Blue;
        seat->characterId = ships[i];
        seat->dynamic->playerState = PlayerState::Idle;
        // Odd seats start from x = 15 and even ones from -15, each shifted by its index. The
        // integer division i / 2 puts seats in pairs on rows at z = -12, 0 and 12: seat 3 stands
        // at (18, 0, 0) and seat 4 at (-11, 0, 12).
        seat->dynamic->position = {(i % 2 ? 15.0f : -15.0f) + float(i), 0.0f, float(i / 2) * 12.0f - 12.0f};
        seat->dynamic->direction = {1.0f, 0.3f};
        seat->dynamic->currentSpeed = 10.0f;
        room->players.push_back(seat);
    }
    room->ball->ballState = pilots ? BallState::Normal : BallState::None;
    // The Ready state is given to the view as an event in the log; the room's own state field
    // keeps its default.
    GameEventState ready;
    ready.state = GameState::Ready;
    room->gameEvents.push_back(GameEventData::From(ready));
    room->ball->velocity = {40.0f, 0.0f, 5.0f};
    return room;
}

void BM_MatchViewFrame(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto window = engine::Window::Open({"bench", 1280, 720, false, false, false}, error);
    // A failed window leaves the device null as well, so the one check below covers both failures,
    // and error holds the message of whichever failed.
    auto device = window ? engine::GlRenderDevice::Create(error) : nullptr;
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Application app;
    engine::Application::Scope scope(app);
    auto room = SoccerRoom(static_cast<int>(state.range(0)));
    GameScreen screen(app, *device, {window->drawableWidth(), window->drawableHeight()});
    BuildMatchView(GameMode::TeamSoccer, screen.presentation(), [&](GameManagerView& host) {
        // The view gets the same shared room that the loop changes, so a new ball position reaches
        // it without a further call.
        host.roomSource = [room] { return room; };
        host.userUid = "pilot0";
        host.playIntro = false;
        host.startUpFinished = [] { return true; };
    });
    auto& renderer = screen.renderer();
    // Ten untimed frames, a sixth of a second of play, keep the work of the first frames out of
    // the measure.
    app.RunFrames(10, 1.0f / 60.0f);
    engine::Image image;
    double walk = 0.0;
    // The ball moves 0.6 along x per frame and wraps within -50 to 50. From 49.8 the sum is 100.4,
    // the remainder 0.4, and the new position -49.6.
    for (auto _ : state) {
        // The ball keeps moving, so the trail is rebuilt every frame as in play.
        room->ball->position.x = std::fmod(room->ball->position.x + 0.6f + 50.0f, 100.0f) - 50.0f;
        app.Tick(1.0f / 60.0f);
        device->ReadPixels(image);
        walk += renderer.lastFrame().walkMs;
    }
    // Draw calls are those of the last frame alone, while the walk time is the average over all
    // timed frames.
    state.counters["drawCalls"] = renderer.lastFrame().drawCalls();
    state.counters["ourWalkMs"] = benchmark::Counter(walk / double(state.iterations()));
}
BENCHMARK(BM_MatchViewFrame)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond)->Name("MatchViewFrame/pilots");

}  // namespace
