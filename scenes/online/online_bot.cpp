#include "scenes/online/online_bot.h"

#include "arbiter/game_arbiter.h"
#include "arbiter/network/game_arbiter_network.h"
#include "arbiter/records/game_events.h"
#include "arbiter/records/game_room_data.h"
#include "arbiter/records/player_input_events.h"
#include "core/util/duration_histogram.h"
#include "engine/util/random.h"
#include "match/context/online_match_context.h"
#include "match/game_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "scenes/online/online_pilot.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/runtime/next_match_context.h"
#include "services/remote_cloud/remote_cloud_backend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Velkor {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 0.02f;

bool IsResult(GameState s) { return s == GameState::Win || s == GameState::Defeat || s == GameState::Draw; }

// A direction the device wrote and has not yet seen its ship take.
struct SentDirection {
    Clock::time_point at;
    int frame = 0;  // the device's frame it is written in: the one whose tick follows
    glm::vec2 direction{0.0f};
};

// Whether the seat's ship points the way of `direction` already, as the server publishes it: on
// a grid of 1/1024, so within half a step each way.
bool ShipShows(const PlayerData* seat, glm::vec2 direction) {
    return seat && seat->dynamic && glm::length(seat->dynamic->direction - direction) < 1e-3f;
}

// How long a written direction may take to show before it counts as never shown (the ship was
// down meanwhile, or the match ended).
constexpr auto kUnseenAfter = std::chrono::seconds(3);

struct Client {
    int index = 0;
    std::optional<SentDirection> sent;
    std::unique_ptr<GameRuntime> runtime;
    std::unique_ptr<engine::RandomStream> random;
    std::optional<OnlinePilot> pilot;  // for the match in play, once its seat is known
    int match = 0;                     // the match in play, from 1; 0 before the first
    bool inMatch = false;
    bool readySent = false;
    int frames = 0;
    bool done = false;
    Clock::time_point asked, finished;  // the first ask for a room, the end of the last match
};

// The sockets' traffic of the devices `which` takes so far, summed.
template <class Which>
WsClient::Traffic TrafficOf(std::vector<Client>& clients, const Which& which) {
    WsClient::Traffic sum;
    for (auto& c : clients) {
        if (!c.runtime || !which(c)) continue;
        engine::Application::Scope scope(c.runtime->app());
        auto remote = std::dynamic_pointer_cast<RemoteCloudBackend>(ICloudBackend::Default());
        if (!remote) continue;
        const auto t = remote->traffic();
        sum.messagesSent += t.messagesSent;
        sum.bytesSent += t.bytesSent;
        sum.messagesReceived += t.messagesReceived;
        sum.bytesReceived += t.bytesReceived;
    }
    return sum;
}

// What a seat did that the room's events name it for: the balls it shot, the pilots it downed.
struct OwnEvents {
    int shots = 0;
    int kills = 0;
};

OwnEvents CountOwnEvents(const GameRoomData& room, const std::string& uid) {
    OwnEvents own;
    for (const auto& event : room.gameEvents) {
        if (!event) continue;
        if (event->type == GameEventType::Shoot) {
            if (auto e = event->Parse<GameEventPlayerShoot>(); e && e->playerUid == uid) ++own.shots;
        } else if (event->type == GameEventType::PlayerDie) {
            if (auto e = event->Parse<GameEventPlayerDie>(); e && e->attackPlayerUid == uid) ++own.kills;
        }
    }
    return own;
}

}  // namespace

int OnlineBot::Run(std::ostream& out) {
    const auto started = Clock::now();
    std::vector<Client> clients(static_cast<std::size_t>(options_.clients));
    int finished = 0, unfinished = 0;
    double playSeconds = 0.0;
    for (auto& c : clients) {
        c.index = static_cast<int>(&c - clients.data()) + 1;
        RuntimeOptions runtimeOptions;
        runtimeOptions.dataDir = options_.dataDir / ("client-" + std::to_string(c.index));
        if (!options_.serverUrls.empty())
            runtimeOptions.serverUrl = options_.serverUrls[static_cast<std::size_t>(c.index - 1) % options_.serverUrls.size()];
        c.runtime = std::make_unique<GameRuntime>(runtimeOptions);
        c.random = std::make_unique<engine::RandomStream>(options_.seed + static_cast<std::uint64_t>(c.index));
        if (!c.runtime->RunStartUp(kFrame)) {
            out << nlohmann::json{{"client", c.index}, {"error", c.runtime->FailureReason()}}.dump() << '\n';
            c.done = true;
            unfinished += options_.matches;
        } else if (c.index <= options_.jsonDevices) {
            engine::Application::Scope scope(c.runtime->app());
            if (auto remote = std::dynamic_pointer_cast<RemoteCloudBackend>(ICloudBackend::Default()))
                remote->SetCompactRooms(false);
        }
    }
    const auto maxFrames = static_cast<int>(options_.maxMatchSeconds / kFrame);
    DurationHistogram latency(std::chrono::microseconds(100), std::chrono::seconds(5));
    std::uint64_t unseen = 0;
    std::map<int, std::uint64_t> latencyFrames;  // device frames from writing a heading to seeing it
    std::set<std::string> rooms;
    const auto all = [](const Client&) { return true; };
    const auto json = [&](const Client& c) { return c.index <= options_.jsonDevices; };
    const auto compact = [&](const Client& c) { return c.index > options_.jsonDevices; };
    const auto trafficBefore = TrafficOf(clients, all);
    const auto jsonBefore = TrafficOf(clients, json);
    const auto compactBefore = TrafficOf(clients, compact);
    auto playStarted = Clock::now();
    auto next = Clock::now();
    bool mayAsk = !options_.mayAsk;
    if (!mayAsk) {
        const auto signedIn = std::count_if(clients.begin(), clients.end(), [](const Client& c) { return !c.done; });
        out << nlohmann::json{{"signedIn", signedIn}}.dump() << '\n'
            << std::flush;
    }
    for (bool any = true; any;) {
        any = false;
        if (!mayAsk && (mayAsk = options_.mayAsk())) playStarted = Clock::now();
        for (auto& c : clients) {
            if (c.done) continue;
            any = true;
            auto& app = c.runtime->app();
            engine::Application::Scope scope(app);
            if (c.match == 0 && (!mayAsk || Clock::now() < playStarted + options_.startSpacing * (c.index - 1))) {
                app.Tick(kFrame);  // signed in, not yet asking for a room
                continue;
            }
            if (!c.inMatch) {
                if (c.match == 0) c.asked = Clock::now();
                ++c.match;
                GameModeManager::Instance()->SetCurrentMode(options_.mode);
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
                // Ready once the seats are set; then the computer pilot flies the seat.
                if (room->state == GameState::Ready && !c.readySent) {
                    arbiter->AddPlayerInputEvent(uid, PlayerInputEventReady{});
                    c.readySent = true;
                }
                if (!c.pilot) c.pilot.emplace(uid, options_.mode, *c.random);
                if (auto direction = c.pilot->Fly(*room, *arbiter)) {
                    if (c.sent) ++unseen;  // a new heading before the last one showed
                    c.sent.reset();
                    // A heading the ship shows already (turning back before the last one showed)
                    // measures nothing.
                    if (!ShipShows(arbiter->GetPlayerData(uid).get(), *direction))
                        c.sent = SentDirection{Clock::now(), c.frames + 1, *direction};
                }
            }
            if (room) rooms.insert(room->id);
            // A finished match's line waits for the room's last record: the server let the room go.
            auto* network = dynamic_cast<GameArbiterNetwork*>(arbiter);
            const bool closed = network && network->roomClosed();
            const bool over = lost || (room && IsResult(room->state) && closed) || c.frames >= maxFrames || !c.inMatch;
            if (over) {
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
                const auto own = room && !uid.empty() ? CountOwnEvents(*room, uid) : OwnEvents{};
                line["shots"] = own.shots;
                line["kills"] = own.kills;
                line["seconds"] = std::round(c.frames * kFrame * 100.0) / 100.0;
                if (ok && options_.afterMatch) {
                    const auto more = options_.afterMatch(*c.runtime, *room);
                    for (const auto& [key, value] : more.items()) line[key] = value;
                }
                out << line.dump() << '\n'
                    << std::flush;
                if (c.sent) ++unseen;
                c.sent.reset();
                c.pilot.reset();
                c.inMatch = false;
                c.done = c.match >= options_.matches;
                if (c.done) c.finished = Clock::now();
                continue;
            }
            ++c.frames;
            app.Tick(kFrame);
            if (c.sent) {
                // The ship's direction as the room record rebuilt this frame shows it.
                auto* now = GameArbiter::Instance();
                auto seat = now && !uid.empty() ? now->GetPlayerData(uid) : nullptr;
                const auto at = Clock::now();
                if (ShipShows(seat.get(), c.sent->direction)) {
                    latency.Add(at - c.sent->at);
                    ++latencyFrames[c.frames - c.sent->frame];
                    c.sent.reset();
                } else if (at - c.sent->at > kUnseenAfter) {
                    ++unseen;
                    c.sent.reset();
                }
            }
        }
        // The server answers in real time: each frame lasts its real length.
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(kFrame));
        std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    nlohmann::ordered_json summary;
    summary["summary"] = true;
    summary["clients"] = options_.clients;
    summary["matches"] = finished + unfinished;
    summary["finished"] = finished;
    summary["unfinished"] = unfinished;
    summary["meanMatchSeconds"] = finished + unfinished ? std::round(playSeconds / (finished + unfinished) * 100.0) / 100.0 : 0.0;
    summary["wallSeconds"] = std::round(wall * 100.0) / 100.0;
    summary["rooms"] = rooms.size();
    summary["latencyMs"] = {{"p50", latency.PercentileMs(0.5)}, {"p90", latency.PercentileMs(0.9)}, {"p99", latency.PercentileMs(0.99)}, {"max", latency.maxMs()}, {"samples", latency.count()}, {"unseen", unseen}};
    nlohmann::ordered_json frames = nlohmann::ordered_json::object();
    for (const auto& [count, samples] : latencyFrames) frames[std::to_string(count)] = samples;
    summary["latencyFrames"] = frames;
    // Per device and second from its first ask for a room to its last match's end, at its socket.
    const auto perDevice = [&](const auto& which, const WsClient::Traffic& before) {
        const auto traffic = TrafficOf(clients, which);
        double deviceSeconds = 1e-9;
        for (const auto& c : clients)
            if (c.match > 0 && which(c)) deviceSeconds += std::chrono::duration<double>(c.finished - c.asked).count();
        const auto rate = [&](std::uint64_t after, std::uint64_t then) {
            return std::round(static_cast<double>(after - then) / deviceSeconds * 10.0) / 10.0;
        };
        return nlohmann::ordered_json{{"messagesSentPerSecond", rate(traffic.messagesSent, before.messagesSent)},
                                      {"bytesSentPerSecond", rate(traffic.bytesSent, before.bytesSent)},
                                      {"messagesReceivedPerSecond", rate(traffic.messagesReceived, before.messagesReceived)},
                                      {"bytesReceivedPerSecond", rate(traffic.bytesReceived, before.bytesReceived)}};
    };
    summary["perDevice"] = perDevice(all, trafficBefore);
    // Side by side when both forms played: the rooms they shared, seen by each.
    if (options_.jsonDevices > 0 && options_.jsonDevices < options_.clients)
        summary["perDeviceByForm"] = {{"compact", perDevice(compact, compactBefore)}, {"json", perDevice(json, jsonBefore)}};
    out << summary.dump() << '\n';
    return unfinished == 0 ? 0 : 1;
}

}  // namespace Velkor
