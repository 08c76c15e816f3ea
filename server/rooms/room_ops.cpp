// The online rooms on the server: matchmaking, the seats' input and the fixed step, all handed to
// the room authority.
#include "engine/log/log.h"
#include "server/server_core.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace Velkor::server {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// How far behind the players a watcher sees a room: nothing seen helps anyone in it.
constexpr auto kWatcherDelay = std::chrono::seconds(5);

json LatenessJson(const DurationHistogram& h) {
    return {{"p50", h.PercentileMs(0.5)}, {"p90", h.PercentileMs(0.9)}, {"p99", h.PercentileMs(0.99)}, {"max", h.maxMs()}};
}

std::string LatenessText(const DurationHistogram& h) {
    return fmt::format("p50 {0} ms, p90 {1} ms, p99 {2} ms, max {3} ms", h.PercentileMs(0.5), h.PercentileMs(0.9),
                       h.PercentileMs(0.99), h.maxMs());
}

}  // namespace

void ServerCore::HostRooms(RoomAuthority& authority) {
    authority_ = &authority;
    // A room that is gone reads as nothing to anyone: a device that played in it learns so.
    rules_.mayRead = [&authority](const std::string& userId, const DatabasePath& room) {
        return authority.Seated(userId, room) || !authority.IsOpen(room);
    };
    authority.Attach(*this);
    // Matchmaking in one call, so two devices can never take the same last seat.
    functions_.Register("findWaitingGameRoom", [this](const Caller& caller, const std::optional<json>& param) {
        if (!param || !param->is_object() || !param->contains("mode") || !(*param)["mode"].is_number_integer())
            throw std::runtime_error("findWaitingGameRoom takes {\"mode\": the mode's number, \"seat\": {...}}");
        const json seat = param->contains("seat") && (*param)["seat"].is_object() ? (*param)["seat"] : json::object();
        if (matchmaker_) return ClusterSeatFor(caller, (*param)["mode"].get<int>(), seat);
        auto taken = authority_->JoinOrMake(caller.userId, caller.address, (*param)["mode"].get<int>(), seat);
        return json{{"path", taken.path}, {"room", std::move(taken.room)}, {"schema", kRoomSchema}};
    });
    functions_.Register("leaveGameRoom", [this](const Caller& caller, const std::optional<json>& param) {
        if (!param || !param->is_object() || !param->contains("path") || !(*param)["path"].is_string())
            throw std::runtime_error("leaveGameRoom takes {\"path\": the room's node}");
        const auto room = AccessRules::RoomOf(DatabasePath::Parse((*param)["path"].get<std::string>()));
        if (!room) throw std::runtime_error("that is not a room's node");
        return json{{"left", authority_->Leave(caller.userId, *room)}};
    });
    // A room's stream so far, a page at a time: all of it for those who played in it (their
    // replay), an open room's a few seconds behind for anyone else (watching it under way).
    functions_.Register("getRoomStream", [this](const Caller& caller, const std::optional<json>& param) {
        if (!param || !param->is_object() || !param->contains("path") || !(*param)["path"].is_string())
            throw std::runtime_error("getRoomStream takes {\"path\": the room's node, \"from\": a tick}");
        const auto room = AccessRules::RoomOf(DatabasePath::Parse((*param)["path"].get<std::string>()));
        const auto from = param->value("from", json(0));
        if (!room || !from.is_number_unsigned()) throw std::runtime_error("that is not a room's node and a tick");
        const auto behind = static_cast<std::size_t>(kWatcherDelay / authority_->stepLength());
        auto page = roomTapes_.Page(caller.userId, room->text(), from.get<std::size_t>(), behind);
        if (!page) throw std::runtime_error("no such room to watch");
        (*page)["stepMs"] = authority_->stepLength().count();
        return std::move(*page);
    });
    // The rooms under way, to watch: their nodes and how long they have run, in seconds.
    functions_.Register("listOpenRooms", [this](const Caller&, const std::optional<json>&) {
        json rooms = json::array();
        const double step = std::chrono::duration<double>(authority_->stepLength()).count();
        for (const auto& [path, ticks] : roomTapes_.OpenRooms()) rooms.push_back({{"path", path}, {"seconds", double(ticks) * step}});
        return json{{"rooms", std::move(rooms)}};
    });
    // The first step is due at once.
    nextRoomStep_ = Clock::now() - authority.stepLength();
    windowStart_ = Clock::now();
    ScheduleRoomStep();
}

void ServerCore::WriteRoom(const DatabasePath& path, const json& value) {
    if (value.is_null()) staleRooms_.erase(path.text());
    rooms_.Set(path, value);
    subscriptions_.Changed(path);
    if (const auto room = value.is_null() ? AccessRules::RoomOf(path) : std::nullopt; room && room->text() == path.text()) {
        roomStreams_.Closed(path.text());
        roomTapes_.Closed(path.text());
    }
    ScheduleTick();
}

bool ServerCore::KeepsRoomTree(const DatabasePath& room) {
    // Writing a room's tree and telling the subscriptions of it cost more than the match's step:
    // only a JSON follower needs them each step, and a reader gets the room rebuilt.
    if (subscriptions_.Watches(room.text())) {
        FreshenRooms(room);
        return true;
    }
    staleRooms_.insert(room.text());
    return false;
}

void ServerCore::FreshenRooms(const DatabasePath& path) {
    if (!authority_ || staleRooms_.empty()) return;
    const std::string& text = path.text();
    const auto holds = [](const std::string& above, const std::string& below) {
        return above.empty() || below == above || (below.starts_with(above) && below[above.size()] == '/');
    };
    for (auto it = staleRooms_.begin(); it != staleRooms_.end();) {
        if (holds(text, *it) || holds(*it, text)) {
            rooms_.Set(DatabasePath::Parse(*it), authority_->RoomValue(DatabasePath::Parse(*it)));
            it = staleRooms_.erase(it);
        } else {
            ++it;
        }
    }
}

void ServerCore::WriteRoomTick(const DatabasePath& room, std::vector<std::int32_t> poses,
                               const std::vector<std::pair<std::string, json>>& changes) {
    roomTapes_.Tick(room.text(), poses, changes);
    roomStreams_.Tick(room.text(), std::move(poses), changes);
    ScheduleTick();
}

void ServerCore::WriteFrom(Connection& c, const DatabasePath& path, const json& value) {
    if (authority_ && AccessRules::IsRoom(path)) {
        // The authority is the room's only writer: a seat's input goes to it, and it publishes.
        JsonTreeStore::CheckValue(value);
        if (auto why = authority_->Input(c.userId, path, value); !why.empty()) throw RequestError{"denied", why};
        return;
    }
    Write(path, value);
}

void ServerCore::ScheduleRoomStep() {
    if (!net_ || !authority_ || stopping_) return;
    // On a fixed timeline, so the time the steps take does not slow the matches down; more than a
    // step behind, it gives steps up rather than rushing them.
    const auto step = authority_->stepLength();
    const auto now = Clock::now();
    const auto due = nextRoomStep_ + step, floor = now - step;
    if (due < floor) {
        const auto behind = (floor - due + step - Clock::duration(1)) / step;
        droppedSteps_ += static_cast<std::uint64_t>(behind);
        windowDroppedSteps_ += static_cast<std::uint64_t>(behind);
    }
    nextRoomStep_ = std::max(due, floor);
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextRoomStep_ - now);
    net_->After(std::max(std::chrono::milliseconds(0), wait), [this] { StepRooms(); });
}

void ServerCore::StepRooms() {
    const auto now = Clock::now();
    const std::size_t rooms = authority_->roomCount();
    if (authority_->StepsOnThreads() && options_.roomStepsPerTick <= 1) {
        // The rooms step on their threads while this one serves the network; what needs them waits.
        roomStepInFlight_ = true;
        roomStepBegan_ = now;
        roomStepRooms_ = rooms;
        const std::uint64_t step = ++roomStepNumber_;
        authority_->BeginStep([this, step] { net_->Post([this, step] { FinishRoomStep(step); }); });
        return;
    }
    for (int i = 0; i < std::max(1, options_.roomStepsPerTick); ++i) {
        authority_->Step();
        if (i == 0 && rooms > 0) AddStepLateness(now, rooms);
    }
    AfterRoomStep(now);
}

void ServerCore::FinishRoomStep(std::uint64_t step) {
    // A step already finished by SettleRoomStep is not finished again.
    if (step == roomStepNumber_) SettleRoomStep();
}

void ServerCore::SettleRoomStep() {
    if (!roomStepInFlight_) return;
    authority_->FinishStep();
    roomStepInFlight_ = false;
    if (roomStepRooms_ > 0) AddStepLateness(roomStepBegan_, roomStepRooms_);
    AfterRoomStep(roomStepBegan_);
    // What came in meanwhile, in the order it came.
    auto held = std::move(heldForRooms_);
    heldForRooms_.clear();
    for (auto& handle : held) handle();
}

void ServerCore::AfterRoomStep(Clock::time_point began) {
    lastStepThreads_ = authority_->stepThreads();
    if (began - windowStart_ >= options_.stepReportEvery) ReportRoomSteps(false);
    ScheduleRoomStep();
}

void ServerCore::AddStepLateness(Clock::time_point now, std::size_t rooms) {
    // Each thread is as late as it began its share; the step as late as its latest thread.
    auto latest = now - nextRoomStep_;
    const auto threads = authority_->stepThreads();  // the authority is settled here
    if (threadLateness_.size() < threads.size()) threadLateness_.resize(threads.size());
    for (std::size_t t = 0; t < threads.size(); ++t) {
        if (threads[t].rooms == 0) continue;
        const auto late = std::max(now, threads[t].started) - nextRoomStep_;
        latest = std::max(latest, late);
        auto& figures = threadLateness_[t];
        figures.total.Add(std::chrono::duration_cast<DurationHistogram::Duration>(late));
        figures.window.Add(std::chrono::duration_cast<DurationHistogram::Duration>(late));
        figures.windowRooms = std::max(figures.windowRooms, threads[t].rooms);
    }
    const auto late = std::chrono::duration_cast<DurationHistogram::Duration>(latest);
    stepLateness_.Add(late);
    windowLateness_.Add(late);
    windowRooms_ = std::max(windowRooms_, rooms);
}

void ServerCore::ReportRoomSteps(bool final) {
    const auto now = Clock::now();
    if (final) {
        if (stepLateness_.count() > 0)
            engine::Log::Info("[Server:RoomSteps] in all: {0} steps with rooms open, late {1}; {2} steps dropped",
                              stepLateness_.count(), LatenessText(stepLateness_), droppedSteps_);
        return;
    }
    if (windowLateness_.count() > 0) {
        const double seconds = std::chrono::duration<double>(now - windowStart_).count();
        engine::Log::Info("[Server:RoomSteps] last {0:.0f} s: {1} rooms at most, {2} steps, late {3}; {4} steps dropped",
                          seconds, windowRooms_, windowLateness_.count(), LatenessText(windowLateness_), windowDroppedSteps_);
        lastWindow_ = {{"seconds", std::round(seconds * 10.0) / 10.0},
                       {"rooms", windowRooms_},
                       {"steps", windowLateness_.count()},
                       {"droppedSteps", windowDroppedSteps_},
                       {"lateMs", LatenessJson(windowLateness_)}};
        if (threadLateness_.size() > 1) {
            std::string perThread;
            for (std::size_t t = 0; t < threadLateness_.size(); ++t)
                perThread += fmt::format("{0}thread {1}: {2} rooms, p99 {3} ms", t ? "; " : "", t,
                                         threadLateness_[t].windowRooms, threadLateness_[t].window.PercentileMs(0.99));
            engine::Log::Info("[Server:RoomSteps] last {0:.0f} s by thread: {1}", seconds, perThread);
        }
    }
    for (auto& figures : threadLateness_) {
        figures.lastWindow = {{"rooms", figures.windowRooms}, {"steps", figures.window.count()}, {"lateMs", LatenessJson(figures.window)}};
        figures.window.Clear();
        figures.windowRooms = 0;
    }
    windowLateness_.Clear();
    windowDroppedSteps_ = 0;
    windowRooms_ = 0;
    windowStart_ = now;
}

HttpAnswer ServerCore::RoomStats() const {
    // As the last step left them: the rooms may be stepping now.
    const auto& threads = lastStepThreads_;
    json perThread = json::array();
    for (std::size_t t = 0; t < threads.size(); ++t) {
        const ThreadLateness* figures = t < threadLateness_.size() ? &threadLateness_[t] : nullptr;
        perThread.push_back({{"rooms", threads[t].rooms},
                             {"total", {{"steps", figures ? figures->total.count() : 0}, {"lateMs", LatenessJson(figures ? figures->total : DurationHistogram())}}},
                             {"lastWindow", figures && !figures->lastWindow.is_null() ? figures->lastWindow : json::object()}});
    }
    json stats = {
        {"rooms", authority_ ? authority_->roomCount() : 0},
        {"stepMs", authority_ ? authority_->stepLength().count() : 0},
        {"stepsPerTick", std::max(1, options_.roomStepsPerTick)},
        {"total", {{"steps", stepLateness_.count()}, {"droppedSteps", droppedSteps_}, {"lateMs", LatenessJson(stepLateness_)}}},
        {"lastWindow", lastWindow_.is_null() ? json::object() : lastWindow_},
        {"threads", std::move(perThread)},
    };
    AddClusterStats(stats);
    return {200, "application/json", stats.dump()};
}

}  // namespace Velkor::server
