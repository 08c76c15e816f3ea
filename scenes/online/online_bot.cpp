/*
 * Plays online matches with several clients on one thread and reports each as a JSON line. Every
 * client has its own runtime, data directory and random stream, and starts up before the shared
 * loop begins. Each pass of that loop gives every unfinished client one turn: load a match if it
 * has none, send input, check for the end, then tick. The pass then sleeps until the next frame is
 * due. Totals gathered along the way become the summary and the exit code.
 */
#include "scenes/online/online_bot.h"

#include "arbiter/game_arbiter.h"
#include "arbiter/network/game_arbiter_network.h"
#include "arbiter/records/player_input_events.h"
#include "engine/util/random.h"
#include "match/context/online_match_context.h"
#include "match/game_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/runtime/next_match_context.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace Velkor {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 0.02f;

bool IsResult(GameState s) { return s == GameState::Win || s == GameState::Defeat || s == GameState::Draw; }

struct Client {
    int index = 0;
    std::unique_ptr<GameRuntime> runtime;
    std::unique_ptr<engine::RandomStream> random;
    int match = 0;  // the match in play, from 1; 0 before the first
    bool inMatch = false;
    bool readySent = false;
    int frames = 0;
    bool done = false;
};

}  // namespace

int OnlineBot::Run(std::ostream& out) {
    const auto started = Clock::now();
    std::vector<Client> clients(static_cast<std::size_t>(options_.clients));
    int finished = 0, unfinished = 0;
    double playSeconds = 0.0;
    for (auto& c : clients) {
        // The vector is sized once and never grows, so the element's offset gives its number,
        // counted from 1. That number names the data directory and shifts the seed: with seed 7,
        // client 2 draws from seed 9.
        c.index = static_cast<int>(&c - clients.data()) + 1;
        RuntimeOptions runtimeOptions;
        runtimeOptions.dataDir = options_.dataDir / ("client-" + std::to_string(c.index));
        runtimeOptions.serverUrl = options_.serverUrl;
        c.runtime = std::make_unique<GameRuntime>(runtimeOptions);
        c.random = std::make_unique<engine::RandomStream>(options_.seed + static_cast<std::uint64_t>(c.index));
        if (!c.runtime->RunStartUp(kFrame)) {
            out << nlohmann::json{{"client", c.index}, {"error", c.runtime->FailureReason()}}.dump() << '\n';
            c.done = true;
            // A client that can't start counts all its matches as unfinished, so the summary's
            // total stays clients times matches. It is marked done and the loop passes over it.
            unfinished += options_.matches;
        }
    }
    // The limit is counted in frames, not clock time: 900 seconds at 0.02 gives 45000 frames.
    const auto maxFrames = static_cast<int>(options_.maxMatchSeconds / kFrame);
    auto next = Clock::now();
    for (bool any = true; any;) {
        any = false;
        for (auto& c : clients) {
            if (c.done) continue;
            any = true;
            auto& app = c.runtime->app();
            // Clients take turns on this thread, so the scope is entered before any `Instance()`
            // lookup below.
            engine::Application::Scope scope(app);
            if (!c.inMatch) {
                ++c.match;
                GameModeManager::Instance()->SetCurrentMode(options_.mode);
                // Mode and context are set before the load, since the scene is built during that
                // call. A failed load leaves `inMatch` false, which ends this match as unfinished
                // below.
                SetNextMatchContext(OnlineMatchContext());
                c.inMatch = app.scenes().LoadSceneNow(engine::EnumToString(options_.mode));
                c.readySent = false;
                c.frames = 0;
            }
            auto* arbiter = GameArbiter::Instance();
            auto room = arbiter ? arbiter->LastUpdatedGameRoomData() : nullptr;
            const std::string uid = GameManager::Instance() ? GameManager::Instance()->localSeatUid() : "";
            const bool lost = arbiter && !arbiter->RoomLostReason().empty();
            if (room && !uid.empty() && arbiter->GetPlayerData(uid)) {
                // Ready once the seats are set; then a new heading now and then, as a restless person.
                if (room->state == GameState::Ready && !c.readySent) {
                    arbiter->AddPlayerInputEvent(uid, PlayerInputEventReady{});
                    c.readySent = true;
                }
                // Frame 0 counts too, so while playing a new heading goes out every 25 frames, or
                // half a second. Sine and cosine of one angle keep its length at 1.
                if (room->state == GameState::Playing && c.frames % 25 == 0) {
                    const float a = c.random->Range(0.0f, 6.2831853f);
                    arbiter->SetPlayerInputDirection(uid, {std::sin(a), std::cos(a)});
                }
            }
            // A finished match's line waits for the room's last record: the server let the room go.
            auto* network = dynamic_cast<GameArbiterNetwork*>(arbiter);
            const bool closed = network && network->roomClosed();
            // Any one of four things ends the match: a lost room, a result once the room has
            // closed, the frame limit, or a scene that didn't load.
            const bool over = lost || (room && IsResult(room->state) && closed) || c.frames >= maxFrames || !c.inMatch;
            if (over) {
                // Closing isn't required here, so a result already reached when the frame limit
                // strikes still counts as finished.
                const bool ok = room && IsResult(room->state) && !lost;
                (ok ? finished : unfinished)++;
                playSeconds += c.frames * kFrame;
                auto seat = room && !uid.empty() ? arbiter->GetPlayerData(uid) : nullptr;
                nlohmann::ordered_json line;
                line["client"] = c.index;
                line["match"] = c.match;
                line["mode"] = engine::EnumToString(options_.mode);
                line["room"] = room ? room->id : "";
                line["result"] = ok ? "Finished" : lost ? "Lost"
                                                        : "Unfinished";
                line["team"] = seat ? engine::EnumToString(seat->team) : "None";
                line["alive"] = seat && seat->dynamic && seat->dynamic->playerState != PlayerState::Die;
                line["events"] = room ? room->gameEvents.size() : 0;
                line["seconds"] = std::round(c.frames * kFrame * 100.0) / 100.0;
                out << line.dump() << '\n'
                    << std::flush;
                // Clearing this makes the next pass load another match, unless the client has
                // played its share.
                c.inMatch = false;
                c.done = c.match >= options_.matches;
                continue;
            }
            ++c.frames;
            app.Tick(kFrame);
        }
        // The server answers in real time: each frame lasts its real length.
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(kFrame));
        // Deadlines advance by a fixed step from the start, so a slow pass is made up: if one ends
        // at 30 ms, the next still aims for 40 ms.
        std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    nlohmann::ordered_json summary;
    summary["summary"] = true;
    summary["clients"] = options_.clients;
    summary["matches"] = finished + unfinished;
    summary["finished"] = finished;
    summary["unfinished"] = unfinished;
    // Unfinished matches are in the divisor too, and failed start-ups add no seconds: 100 and 200
    // seconds plus one such match give 100.
    summary["meanMatchSeconds"] = finished + unfinished ? std::round(playSeconds / (finished + unfinished) * 100.0) / 100.0 : 0.0;
    summary["wallSeconds"] = std::round(wall * 100.0) / 100.0;
    out << summary.dump() << '\n';
    return unfinished == 0 ? 0 : 1;
}

}  // namespace Velkor
