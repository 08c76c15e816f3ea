/*
 * Fetches a room's recorded stream through a cloud function and turns its pages into replay ticks.
 * FetchRoomReplay asks from tick 0 and follows each page's next tick until it is null, while
 * FetchRoomTicks reads a single page for a room under way. Both use ReadStreamPage, which throws
 * on bad data, and both turn an exception into an empty answer.
 */
#include "scenes/replay/room_stream_fetch.h"

#include "arbiter/network/game_arbiter_network.h"
#include "engine/log/log.h"
#include "services/cloud/cloud_backend.h"

#include <stdexcept>

namespace Velkor {

namespace {

// Outside the coroutine: GCC 12 can't keep a format text in a coroutine's frame.
void SayNotFetched(const std::string& roomPath, const std::string& why) {
    engine::Log::Error("[ReplayFetch:FetchRoomReplay] {0}: {1}", roomPath, why);
}

const std::string kFunction = "getRoomStream";

std::optional<nlohmann::json> PageParam(const std::string& roomPath, const nlohmann::json& from) {
    return nlohmann::json{{"path", roomPath}, {"from", from}};
}

}  // namespace

std::string RoomPathOf(GameMode mode, const std::string& roomId) { return GameArbiterNetwork::RoomsPath(mode) + "/" + roomId; }

// Ticks read before a throw stay in `ticks`; the callers here discard them.
nlohmann::json ReadStreamPage(const nlohmann::json& page, std::vector<ReplayTick>& ticks) {
    // Outside data: every member is checked as it is read.
    const auto stepMs = page.at("stepMs").get<std::int64_t>();
    if (stepMs <= 0 || stepMs > 1000) throw std::runtime_error("a step of " + std::to_string(stepMs) + " ms");
    for (const auto& t : page.at("ticks")) {
        // `ticks` gathers all pages of a replay, so the limit holds for the whole and not for each
        // page.
        if (ticks.size() >= ReplayFile::kMaxTicks) throw std::runtime_error("more ticks than a replay holds");
        ReplayTick tick;
        // A tick is an array of step number, poses and changes. Step 3 at 20 ms is 3 * 20 * 1000 =
        // 60000 micros.
        tick.micros = t.at(0).get<std::int64_t>() * stepMs * 1000;
        tick.poses = t.at(1).get<std::vector<std::int32_t>>();
        for (const auto& c : t.at(2)) tick.changes.emplace_back(c.at(0).get<std::string>(), c.at(1));
        ticks.push_back(std::move(tick));
    }
    const auto next = page.at("next");
    // Lets the caller read a next tick that isn't null as an unsigned index.
    if (!next.is_null() && !next.is_number_unsigned()) throw std::runtime_error("a page that names no next tick");
    return next;
}

// The path and summary are copied into the coroutine, but `functions` is a reference and must
// outlive the task.
engine::Task<std::optional<Replay>> FetchRoomReplay(ICloudFunctions& functions, std::string roomPath, ReplaySummary summary) {
    Replay replay;
    std::string why;
    try {
        for (nlohmann::json from = 0; !from.is_null();) {
            // A local of the coroutine, so it lives on while the call is suspended.
            const std::optional<nlohmann::json> param = PageParam(roomPath, from);
            const auto page = co_await functions.CallAsync(kFunction, param);
            const auto next = ReadStreamPage(page, replay.ticks);
            // Each page must lead further: a page asked from 100 that names 100 again would loop
            // forever.
            if (!next.is_null() && next.get<std::size_t>() <= from.get<std::size_t>()) throw std::runtime_error("a page that does not move on");
            from = next;
        }
        if (replay.ticks.empty()) throw std::runtime_error("the room's stream is empty");
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (!why.empty()) {
        SayNotFetched(roomPath, why);
        co_return std::nullopt;
    }
    summary.lengthSeconds = double(replay.ticks.back().micros) / 1e6;
    summary.online = true;
    replay.summary = std::move(summary);
    co_return replay;
}

engine::Task<std::vector<ReplayTick>> FetchRoomTicks(ICloudFunctions& functions, std::string roomPath, std::size_t from) {
    std::vector<ReplayTick> ticks;
    try {
        const std::optional<nlohmann::json> param = PageParam(roomPath, nlohmann::json(from));
        const auto page = co_await functions.CallAsync(kFunction, param);
        ReadStreamPage(page, ticks);
    } catch (const std::exception&) {
        // Drops a half-read page, so the caller gets all of its ticks or none.
        ticks.clear();  // tried again on the next poll
    }
    co_return ticks;
}

}  // namespace Velkor
