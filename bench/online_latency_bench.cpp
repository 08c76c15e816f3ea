// What a person on a device meets online, against a running `velkor server` whose rooms step in
// real time, named by VELKOR_BENCH_SERVER (ws://HOST:PORT; skipped without it): how unevenly the
// room's records come in while the ball flies, how often the others' drawing would then run out of
// records at each delay,
// and how long from a stick push to the own ship moving on screen and to the server's record
// showing the ship moved by it. Frames run in real time at 60 per second.
#include "arbiter/network/game_arbiter_network.h"
#include "core/util/percentile.h"
#include "engine/log/log.h"
#include "match/context/online_match_context.h"
#include "presentation/match/presentation.h"
#include "presentation/shown_game.h"
#include "rules/modes/game_mode_manager.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/runtime/next_match_context.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace Velkor;
using Clock = std::chrono::steady_clock;

// Adds one counter per percentile: 0.5 becomes name_p50, and 1.0 becomes name_max. An empty series
// is reported as 0, so a 0 can also mean that nothing was measured.
void Report(benchmark::State& state, const std::string& name, const std::vector<double>& values, std::initializer_list<double> at) {
    for (double p : at)
        state.counters[name + (p >= 1.0 ? std::string("_max") : "_p" + std::to_string(static_cast<int>(p * 100)))] = Percentile(values, p).value_or(0.0);
}

// One ship's last three drawn and newest-record positions.
struct Track {
    // Index 0 is the newest position and index 2 the oldest.
    glm::vec3 drawn[3]{}, raw[3]{};
    int n = 0;
    void Push(glm::vec3 d, glm::vec3 r, std::vector<double>& drawnJerk, std::vector<double>& rawJerk) {
        drawn[2] = drawn[1], drawn[1] = drawn[0], drawn[0] = d;
        raw[2] = raw[1], raw[1] = raw[0], raw[0] = r;
        // A change of step needs three positions, so a ship's first two frames only fill the
        // history.
        if (++n < 3) return;
        // The length of the second difference: x at 0, 0.1, 0.2 gives 0, while 0, 0.1, 0.3 gives
        // 0.1.
        const auto jerk = [](const glm::vec3* p) { return glm::length(p[0] - 2.0f * p[1] + p[2]); };
        // Only ships in flight on both: a respawn or a ship at rest says nothing of evenness.
        const auto flying = [](const glm::vec3* p) {
            const float a = glm::distance(p[0], p[1]), b = glm::distance(p[1], p[2]);
            return a > 0.01f && b > 0.01f && a < 2.0f && b < 2.0f;
        };
        // Both series take a sample or neither does, so they cover the same frames. A frame in
        // which no new record moved the ship has a raw step of 0 and is left out of both.
        if (!flying(drawn) || !flying(raw)) return;
        drawnJerk.push_back(jerk(drawn));
        rawJerk.push_back(jerk(raw));
    }
};

// Tells whether the ball or another player's ship changed place between two records. The own ship
// is left out, so its movement alone does not count as play. Seats are compared by index, up to
// the shorter list.
bool Moved(const GameRoomData& before, const GameRoomData& after, const std::string& ownUid) {
    if (before.ball && after.ball && before.ball->position != after.ball->position) return true;
    for (std::size_t i = 0; i < std::min(before.players.size(), after.players.size()); ++i)
        if (after.players[i]->uid != ownUid && before.players[i]->dynamic->position != after.players[i]->dynamic->position)
            return true;
    return false;
}

// Starts the game without an intro, waits for an online match to get under way, then repeats a
// cycle of rest, push and release. The tick lambda gathers the figures about the other ships in
// every frame, also during rest, while the loop itself times the pushes. All results leave as
// counters.
void BM_OnlineLatency(benchmark::State& state) {
    const char* url = std::getenv("VELKOR_BENCH_SERVER");
    if (!url) {
        state.SkipWithError("VELKOR_BENCH_SERVER names no server");
        return;
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Off);
    const auto dir = std::filesystem::temp_directory_path() / ("velkor-online-bench-" + std::to_string(::getpid()));
    {
        // The runtime lives in this inner block so that it is destroyed before its data directory
        // is removed below.
        RuntimeOptions o;
        o.dataDir = dir;
        o.serverUrl = url;
        o.dressing = ShownGameDressing();
        GameRuntime runtime(o);
        if (!runtime.RunStartUp(0.02f)) {
            state.SkipWithError("start-up failed");
            return;
        }
        engine::Application::Scope scope(runtime.app());
        Presentation presentation;
        presentation.playIntro = false;
        SetCurrentPresentation(&presentation);
        GameModeManager::Instance()->SetCurrentMode(GameMode::TeamSoccer);
        SetNextMatchContext(OnlineMatchContext());
        runtime.app().scenes().LoadSceneNow(engine::EnumToString(GameMode::TeamSoccer));

        const double frame = 1.0 / 60.0;
        auto next = Clock::now();
        const auto arbiter = [] { return dynamic_cast<GameArbiterNetwork*>(GameArbiter::Instance()); };
        int lastRebuilds = 0;
        auto lastArrival = Clock::now();
        std::vector<double> gaps;
        // Delays in seconds; starved holds one count for each, at the same index, so a single run
        // judges them all on the same frames.
        const double delays[] = {0.02, 0.03, 0.04, 0.05, 0.06, 0.08, 0.1};
        std::vector<int> starved(std::size(delays), 0);
        int framesInPlay = 0;
        std::map<std::string, Track> tracks;
        std::vector<double> drawnJerk, rawJerk;
        glm::vec3 ownLast{0.0f};
        bool hasOwn = false;
        std::vector<double> ownExcess;  // how far a frame's step went beyond the ship's speed
        bool wasMoving = false, moving = false;
        std::shared_ptr<GameRoomData> previous;
        const auto tick = [&] {
            // The due time moves on by a fixed frame instead of being set from the clock, so a
            // late frame shortens the next sleep and the average stays at 60 per second.
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frame));
            std::this_thread::sleep_until(next);
            runtime.app().Tick(static_cast<float>(frame));
            auto* a = arbiter();
            auto* view = GameManagerView::Instance();
            if (!a || !view || view->gameState() != GameState::Playing || !a->LastUpdatedGameRoomData()) return;
            // Only ships or a ball on the move make the server publish every step: quiet spells are
            // no gaps.
            if (a->rebuilds() != lastRebuilds) {
                // Arrivals are noticed once per frame, after the tick, so gaps come out in steps
                // of roughly 16.7 ms, and two records within one frame count as one arrival.
                const auto now = Clock::now();
                const auto room = a->LastUpdatedGameRoomData();
                moving = previous && Moved(*previous, *room, view->userUid);
                previous = room;
                // Both ends of a gap must show movement. The first moving record after a rest is
                // skipped, since its gap would include the quiet time: rest, move, move yields one
                // gap.
                if (moving && wasMoving) gaps.push_back(std::chrono::duration<double, std::milli>(now - lastArrival).count());
                lastArrival = now;
                lastRebuilds = a->rebuilds();
                wasMoving = moving;
            }
            // How unevenly the others move on screen, against drawing the newest record as it comes:
            // the change of the per-frame step, over ships in flight.
            for (PlayerView* v : view->GetPlayers()) {
                // The own ship has its own measure below.
                if (v->isCurrentUser) continue;
                auto seat = a->GetPlayerData(v->uid);
                if (!seat) continue;
                Track& t = tracks[v->uid];
                t.Push(v->shownPosition(), seat->dynamic->position, drawnJerk, rawJerk);
            }
            if (PlayerView* me = view->userPlayerView) {
                const glm::vec3 at = me->shownPosition();
                if (hasOwn) {
                    const float step = glm::distance(at, ownLast);
                    // At a speed of 6 a frame should cover 0.1, so a step of 0.13 gives 0.03.
                    // Slower frames give negative values, which is why only the top percentiles
                    // are reported. Steps of the snap distance or more are left out.
                    if (step < OwnShipPrediction::kSnapDistance) ownExcess.push_back(step - me->speed * static_cast<float>(frame));
                }
                ownLast = at;
                hasOwn = true;
            }
            // moving keeps its value between records, so frames without a new record still count
            // while play goes on. Those are the frames in which a delay can run out.
            if (!moving) return;
            ++framesInPlay;
            // A delay is starved when the time it would draw lies past the newest record's stamp:
            // drawing 10.02 with the newest at 10.00 has nothing later to move towards.
            for (std::size_t i = 0; i < std::size(delays); ++i)
                if (GameArbiterNetwork::DrawTime(delays[i]) > a->timeline().newestStamp()) ++starved[i];
        };
        // Looked up anew at each use, because the view or its player may be absent after any tick.
        const auto own = [] {
            auto* view = GameManagerView::Instance();
            return view ? view->userPlayerView : nullptr;
        };
        const auto ready = [&] {
            auto* view = GameManagerView::Instance();
            auto* p = own();
            return view && view->gameState() == GameState::Playing && p && p->CanMove() && p->playerState() == PlayerState::Idle;
        };
        // At most 3600 ticks, one minute at 60 per second.
        for (int i = 0; i < 60 * 60 && !ready(); ++i) tick();
        if (!ready()) {
            state.SkipWithError("the match did not get under way");
            return;
        }
        std::vector<double> screenMs, recordMs;
        float sign = 1.0f;
        for (auto _ : state) {
            for (int i = 0; i < 30; ++i) tick();  // at rest
            PlayerView* p = own();
            // A round that finds the ship not ready still uses up one of the iterations but adds
            // no sample.
            if (!ready() || !p) continue;
            // The screen and the record each get their own starting position, since the two may
            // differ when the stick is pushed.
            const glm::vec3 shown = p->shownPosition();
            const glm::vec3 server = arbiter()->GetPlayerData(p->uid)->dynamic->position;
            const auto pushed = Clock::now();
            arbiter()->SetPlayerInputDirection(p->uid, {sign, 0.0f});
            int frames = 0;
            bool onScreen = false, inRecord = false;
            // Gives up after 60 frames, about a second. A reaction not seen by then adds no
            // sample, so it is missing from the percentiles instead of raising them.
            for (; frames < 60 && !(onScreen && inRecord); ++frames) {
                tick();
                if (!own()) break;
                // Multiplying by sign makes movement in the pushed direction positive: from 2.0 to
                // 1.9 with sign -1 gives 0.1. The small threshold ignores rounding noise.
                if (!onScreen && (own()->shownPosition().x - shown.x) * sign > 1e-3f) {
                    onScreen = true;
                    // Counted in frames, not by the clock: a ship that moves in the first tick
                    // after the push scores 0, in the third tick 33.3 ms. The record's time below
                    // is real time since the push.
                    screenMs.push_back(frames * frame * 1000.0);
                }
                auto seat = arbiter() ? arbiter()->GetPlayerData(p->uid) : nullptr;
                if (!inRecord && seat && (seat->dynamic->position.x - server.x) * sign > 1e-3f) {
                    inRecord = true;
                    recordMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - pushed).count());
                }
            }
            // The stick stays pushed for 20 more ticks before it is released; the ship then has
            // the rest at the start of the next round to settle.
            for (int i = 0; i < 20; ++i) tick();
            if (arbiter() && own()) arbiter()->SetPlayerInputDirection(own()->uid, {0.0f, 0.0f});
            // Alternating the direction keeps the ship from travelling ever further one way.
            sign = -sign;
        }
        std::vector<double> screenFrames;
        // Turns the times back into whole frames: 33.3 ms is 2.
        for (double ms : screenMs) screenFrames.push_back(ms / (frame * 1000.0));
        Report(state, "screen_frames_after_push", screenFrames, {0.95});
        Report(state, "record_ms", recordMs, {0.5, 0.95});
        Report(state, "gap_ms", gaps, {0.5, 0.95, 0.99, 1.0});
        Report(state, "others_step_change", drawnJerk, {0.5, 0.99});
        Report(state, "raw_step_change", rawJerk, {0.5, 0.99});
        Report(state, "own_step_beyond_speed", ownExcess, {0.99, 1.0});
        if (auto* p = own()) state.counters["learnt_latency_ms"] = p->prediction().latency() * 1000.0;
        // A delay of 0.05 is named starved_pct_at_50ms, and 12 starved frames out of 600 give 2.
        // The floor of 1 avoids a division by zero when no frame was in play.
        for (std::size_t i = 0; i < std::size(delays); ++i)
            state.counters["starved_pct_at_" + std::to_string(static_cast<int>(delays[i] * 1000)) + "ms"] =
                100.0 * starved[i] / std::max(1, framesInPlay);
        // The presentation is a local object, so the global pointer to it is cleared before it
        // goes out of scope.
        SetCurrentPresentation(nullptr);
    }
    std::filesystem::remove_all(dir);
}
// The time per iteration includes the rests and the held stick, so it is no latency; the counters
// carry the results.
BENCHMARK(BM_OnlineLatency)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
