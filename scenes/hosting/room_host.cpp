#include "scenes/hosting/room_host.h"

#include "ai/ai_factory.h"
#include "ai/ai_player_base.h"
#include "arbiter/network/game_arbiter_network.h"
#include "arbiter/network/room_poses.h"
#include "core/json/json_form.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/util/assert.h"
#include "engine/util/random.h"
#include "engine/util/utf8.h"
#include "engine/util/visible_text.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "rules/modes/game_mode_manager.h"
#include "scenes/hosting/hosted_arbiter.h"
#include "scenes/rooms/room_changes.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/runtime/next_match_context.h"
#include "server/limits/token_bucket.h"
#include "server/rules/access_rules.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace Velkor {
namespace {

using nlohmann::json;

constexpr float kStepSeconds = 0.02f;
constexpr std::size_t kMaxDisplayNameBytes = 64;
// A person's controls send a few input events a second (capture, release, skill) and their
// envelopes are a few dozen bytes: these bounds are far past what any control reaches, and keep
// what one seat can make a room hold (and send to every device in it) small.
constexpr std::size_t kMaxInputEventBytes = 512;
constexpr double kInputEventsPerSecond = 20;
constexpr double kInputEventBurst = 40;
constexpr std::size_t kMaxInputEventsPerSeat = 5000;

// The schema devices are told is the version of the rooms' path they follow.
static_assert(std::string_view(GameArbiterNetwork::version) == "v5" && server::kRoomSchema == 5);

bool IsOnlineMode(int mode) {
    return mode == static_cast<int>(GameMode::LastManStanding) || mode == static_cast<int>(GameMode::TeamSoccer) ||
           mode == static_cast<int>(GameMode::DodgeBall);
}

bool IsResult(GameState s) { return s == GameState::Win || s == GameState::Defeat || s == GameState::Draw; }

// Before Ready the room may still take people; from Ready on its seats are set.
bool IsUnderWay(GameState s) { return s >= GameState::Ready; }

std::int64_t NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The seat a person brings, from what their device says: only the name and ship are theirs to
// choose, and the uid is their account's.
std::shared_ptr<PlayerData> SeatOf(const std::string& userId, const json& asked) {
    auto seat = std::make_shared<PlayerData>();
    seat->uid = userId;
    if (auto it = asked.find("displayName"); it != asked.end() && it->is_string()) {
        // Nothing that hides, reorders or breaks the text around it reaches the room; then cut
        // between characters, never inside one.
        const std::string name = engine::WithoutInvisibleControls(it->get_ref<const std::string&>());
        std::size_t end = 0;
        while (end < name.size()) {
            const std::size_t next = end + std::max<std::size_t>(1, engine::Utf8SequenceLength(name, end));
            if (next > kMaxDisplayNameBytes) break;
            end = next;
        }
        seat->displayName = name.substr(0, end);
    }
    if (auto it = asked.find("characterId"); it != asked.end() && it->is_number_integer()) {
        const int id = it->get<int>();
        if (id >= static_cast<int>(CharacterId::Bomber) && id <= static_cast<int>(CharacterId::Jumper))
            seat->characterId = static_cast<CharacterId>(id);
    }
    if (seat->characterId == CharacterId::None) seat->characterId = CharacterId::Bomber;
    if (auto it = asked.find("characterRank"); it != asked.end() && it->is_number_integer())
        seat->characterRank = std::clamp(it->get<int>(), 1, 100);
    return seat;
}

// Input calls this after IsSeatInput has accepted the path; a path of fewer than six keys would be
// read past its end.
int SeatIndex(const DatabasePath& path) { return std::stoi(path.keys()[5]); }

// A room's own game, started in `dir`.
std::unique_ptr<GameRuntime> StartRoomRuntime(const std::filesystem::path& dir) {
    RuntimeOptions runtimeOptions;
    runtimeOptions.dataDir = dir;
    runtimeOptions.newAccountId = "room-host";
    auto runtime = std::make_unique<GameRuntime>(runtimeOptions);
    if (!runtime->RunStartUp(kStepSeconds)) throw std::runtime_error("a room could not start: " + runtime->FailureReason());
    return runtime;
}

// The mode's settings in the game whose application is current.
std::shared_ptr<GameModeSettings> ModeSettingOf(GameMode mode) {
    auto* modes = GameModeManager::Instance();
    auto settings = modes ? modes->GetModeSetting(mode) : nullptr;
    if (!settings) throw std::runtime_error("no settings for the mode " + engine::EnumToString(mode));
    return settings;
}

}  // namespace

struct RoomHost::Room {
    std::string key;
    GameMode mode = GameMode::None;
    DatabasePath path;
    std::filesystem::path dir;
    std::unique_ptr<GameRuntime> runtime;
    std::shared_ptr<GameRoomData> record;
    GameManager* match = nullptr;
    int seats = 0;
    RoomChanges changes;  // what the tree holds of the room, to tell what is new
    RoomChanges rest;     // the same of the record without its poses, for the compact stream
    // Whether a JSON follower kept the room's tree at the last delivery: only then does a step
    // work out the tree's changes, which cost more than the rest of the step.
    bool treeKept = false;
    int stepsSinceEnd = -1;
    std::map<std::string, AIPlayerBase*> standIns;  // computer players flying dropped people's seats
    std::string openedFrom;                         // the address of the device that opened it
    std::optional<std::chrono::steady_clock::time_point> readySince;
    bool lateSeatsFlown = false;
    std::map<std::string, server::TokenBucket> inputEventAllowances;  // by seat uid
    bool closed = false;
    bool toldBegun = false, toldEnded = false;  // what the writer was told of its match
    int toldComputers = 0;
    std::size_t thread = 0;  // the room thread that steps it
    // What the last step changed, kept from its thread's Prepare until the server's Deliver.
    struct Outbox {
        RoomChanges::Changes changes;
        std::vector<std::int32_t> poses;
        RoomChanges::Changes rest;
    } outbox;
    std::string failure;  // why its match failed on its thread, for the server's thread to close it

    GameState state() const { return match ? match->gameState() : GameState::None; }
    std::shared_ptr<PlayerData> SeatOfUser(const std::string& userId) const {
        for (const auto& s : record->players)
            if (s && s->uid == userId) return s;
        return nullptr;
    }
    bool HasPeople() const {
        for (const auto& s : record->players)
            if (s && !s->IsComputer()) return true;
        return false;
    }
    server::TokenBucket& InputEventAllowance(const std::string& uid) {
        return inputEventAllowances.try_emplace(uid, kInputEventBurst, kInputEventsPerSecond, server::TokenBucket::Clock::now())
            .first->second;
    }
    bool Joinable() const {
        return !closed && !IsUnderWay(state()) && static_cast<int>(record->players.size()) < seats;
    }
};

RoomHost::RoomHost(Options options) : options_(std::move(options)) {
    // Rooms live no longer than the process: what an earlier run left is nobody's.
    std::error_code ec;
    std::filesystem::remove_all(options_.workDir, ec);
    options_.threads = std::max<std::size_t>(1, options_.threads);
    if (options_.threads > 1) threads_ = std::make_unique<RoomThreads>(options_.threads);
}

RoomHost::~RoomHost() {
    if (threads_) threads_->Wait();
    rooms_.clear();
    threads_.reset();
    std::error_code ec;
    std::filesystem::remove_all(options_.workDir, ec);
}

engine::Application* RoomHost::application(const DatabasePath& roomPath) {
    Room* room = Find(roomPath);
    return room ? &room->runtime->app() : nullptr;
}

auto RoomHost::Open(GameMode mode, const std::string& address, const std::string& key) -> Room* {
    if (rooms_.size() >= options_.maxRooms) throw std::runtime_error("the server hosts as many rooms as it can");
    const auto fromAddress = std::count_if(rooms_.begin(), rooms_.end(),
                                           [&](const auto& r) { return !r->closed && r->openedFrom == address; });
    if (static_cast<std::size_t>(fromAddress) >= options_.maxRoomsPerAddress)
        throw std::runtime_error("your address has opened as many rooms as the server allows at once");
    auto room = std::make_unique<Room>();
    room->thread = LeastLoadedThread();
    room->openedFrom = address;
    room->key = key.empty() ? keys_.Next(NowMillis()) : key;
    room->mode = mode;
    room->path = DatabasePath::Parse(GameArbiterNetwork::RoomsPath(mode)).Child(room->key);
    room->dir = options_.workDir / room->key;
    room->runtime = StartRoomRuntime(room->dir);

    auto& app = room->runtime->app();
    engine::Application::Scope scope(app);
    const auto settings = ModeSettingOf(mode);
    GameModeManager::Instance()->SetCurrentMode(mode);
    room->seats = settings->PlayerCount();
    seatsOf_[mode] = room->seats;
    room->record = std::make_shared<GameRoomData>();
    room->record->id = room->key;
    room->record->mode = mode;
    room->record->state = GameState::Waiting;

    MatchContext context;
    context.authority = true;  // seats nobody: every person plays from a device
    auto record = room->record;
    context.arbiterFactory = [record](engine::GameObject& host) -> GameArbiter* {
        auto* arbiter = host.AddComponent<HostedArbiter>();
        arbiter->hostedRoom = record;
        return arbiter;
    };
    context.random = std::make_shared<engine::RandomStream>(options_.seed + opened_++);
    SetNextMatchContext(std::move(context));
    if (!app.scenes().LoadSceneNow(engine::EnumToString(mode)))
        throw std::runtime_error("no scene for the mode " + engine::EnumToString(mode));
    room->match = GameManager::Instance();
    engine::Log::Info("[RoomHost:Open] room {0} of {1}", room->key, engine::EnumToString(mode));
    rooms_.push_back(std::move(room));
    return rooms_.back().get();
}

auto RoomHost::HeldSeat(const std::string& userId, GameMode mode) const -> Room* {
    for (auto& room : rooms_) {
        if (room->closed || IsResult(room->state()) || !room->SeatOfUser(userId)) continue;
        if (room->mode == mode || IsUnderWay(room->state())) return room.get();
    }
    return nullptr;
}

void RoomHost::LeaveWaitingRooms(const std::string& userId, const Room* keep) {
    for (std::size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].get() != keep && !rooms_[i]->closed && !IsUnderWay(rooms_[i]->state()) && rooms_[i]->SeatOfUser(userId))
            Leave(userId, rooms_[i]->path);
}

RoomHost::Seat RoomHost::SeatIn(Room& room, const std::string& userId, const json& asked) {
    if (!room.SeatOfUser(userId)) {
        room.record->players.push_back(SeatOf(userId, asked));
        if (room.record->ownerId.empty()) room.record->ownerId = userId;
    }
    Publish(room);
    engine::Application::Scope scope(room.runtime->app());
    return {room.path.text(), ToJson(*RoomPoses::Published(*room.record))};
}

RoomHost::Seat RoomHost::JoinOrMake(const std::string& userId, const std::string& address, int mode, const json& asked) {
    VELKOR_ASSERT(!stepping_, "the rooms are stepping on their threads");
    if (!IsOnlineMode(mode)) throw std::runtime_error("no online rooms for the mode " + std::to_string(mode));
    const auto gameMode = static_cast<GameMode>(mode);
    // A seat this person holds already is theirs again, untouched: nobody plays two matches at once.
    if (Room* held = HeldSeat(userId, gameMode)) return SeatIn(*held, userId, asked);
    LeaveWaitingRooms(userId, nullptr);
    Room* taken = nullptr;
    for (auto& room : rooms_)
        if (room->mode == gameMode && room->Joinable()) {
            taken = room.get();
            break;
        }
    return SeatIn(taken ? *taken : *Open(gameMode, address), userId, asked);
}

RoomHost::Seat RoomHost::JoinNamed(const std::string& userId, const std::string& address, int mode, const json& asked,
                                   const std::string& key) {
    VELKOR_ASSERT(!stepping_, "the rooms are stepping on their threads");
    if (!IsOnlineMode(mode)) throw std::runtime_error("no online rooms for the mode " + std::to_string(mode));
    const auto gameMode = static_cast<GameMode>(mode);
    const DatabasePath path = DatabasePath::Parse(GameArbiterNetwork::RoomsPath(gameMode)).Child(key);
    Room* room = Find(path);
    if (room && room->SeatOfUser(userId)) return SeatIn(*room, userId, asked);
    if (room && !room->Joinable()) throw server::RoomFull("the room is full or its match has begun");
    LeaveWaitingRooms(userId, room);
    return SeatIn(room ? *room : *Open(gameMode, address, key), userId, asked);
}

int RoomHost::SeatsOf(int mode) {
    if (!IsOnlineMode(mode)) throw std::runtime_error("no online rooms for the mode " + std::to_string(mode));
    const auto gameMode = static_cast<GameMode>(mode);
    if (auto it = seatsOf_.find(gameMode); it != seatsOf_.end()) return it->second;
    // Read once from the settings a room of the mode starts with.
    const auto dir = options_.workDir / ("seats-of-" + std::to_string(mode));
    int seats = 0;
    {
        const auto runtime = StartRoomRuntime(dir);
        engine::Application::Scope scope(runtime->app());
        seats = ModeSettingOf(gameMode)->PlayerCount();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return seatsOf_[gameMode] = seats;
}

json RoomHost::RoomValue(const DatabasePath& roomPath) const {
    VELKOR_ASSERT(!stepping_, "the rooms are stepping on their threads");
    Room* room = Find(roomPath);
    if (!room) return nullptr;
    engine::Application::Scope scope(room->runtime->app());
    return ToJson(*RoomPoses::Published(*room->record));
}

bool RoomHost::Seated(const std::string& userId, const DatabasePath& roomPath) const {
    VELKOR_ASSERT(!stepping_, "the rooms are stepping on their threads");
    const Room* room = Find(roomPath);
    return room && room->SeatOfUser(userId);
}

auto RoomHost::Find(const DatabasePath& roomPath) const -> Room* {
    for (auto& room : rooms_)
        if (!room->closed && room->path.text() == roomPath.text()) return room.get();
    return nullptr;
}

std::string RoomHost::Input(const std::string& userId, const DatabasePath& path, const json& value) {
    VELKOR_ASSERT(!stepping_, "the rooms are stepping on their threads");
    const auto roomPath = server::AccessRules::RoomOf(path);
    Room* room = roomPath ? Find(*roomPath) : nullptr;
    if (!room) return "there is no such room";
    if (!server::AccessRules::IsSeatInput(path)) return "a device writes nothing into a room but its own seat's input";
    const int index = SeatIndex(path);
    auto& players = room->record->players;
    if (index >= static_cast<int>(players.size()) || !players[index] || players[index]->uid != userId)
        return "that seat is not yours";
    PlayerData& seat = *players[index];
    if (!value.is_object()) return "a seat's input is a record";
    const bool isEvent = path.keys().size() == 8;
    if (isEvent) {
        if (value.dump().size() > kMaxInputEventBytes)
            return "an input event takes at most " + std::to_string(kMaxInputEventBytes) + " bytes";
        if (seat.inputEvents.size() >= kMaxInputEventsPerSeat) return "the seat has sent all the input events a match takes";
        auto& allowance = room->InputEventAllowance(userId);
        // Taken only once the event is: one refused for its number costs nothing.
        if (!allowance.Holds(server::TokenBucket::Clock::now())) return "more input events than a person's controls send";
    }
    // A person flying their seat again takes it back from the computer that stood in for them.
    if (room->standIns.contains(userId)) Returned(userId);
    engine::Application::Scope scope(room->runtime->app());
    try {
        if (path.keys().size() == 7) {
            auto stream = std::make_shared<PlayeInputStreaming>();
            FromJson(value, *stream);
            if (!std::isfinite(stream->direction.x) || !std::isfinite(stream->direction.y))
                return "a direction is two finite numbers";
            seat.inputStream = std::move(stream);
            return {};
        }
        const std::size_t n = std::stoul(path.keys()[7]);
        if (n != seat.inputEvents.size())
            return "the seat's next input event is number " + std::to_string(seat.inputEvents.size());
        auto envelope = std::make_shared<PlayerInputEventData>();
        FromJson(value, *envelope);
        seat.inputEvents.push_back(std::move(envelope));
        room->InputEventAllowance(userId).Take(server::TokenBucket::Clock::now());
        return {};
    } catch (const std::exception& e) {
        return std::string("not a seat's input: ") + e.what();
    }
}

bool RoomHost::Leave(const std::string& userId, const DatabasePath& roomPath) {
    VELKOR_ASSERT(!stepping_, "the rooms are stepping on their threads");
    Room* room = Find(roomPath);
    if (!room || !room->SeatOfUser(userId)) return false;
    auto& players = room->record->players;
    if (IsUnderWay(room->state())) {
        // The seat stays in the match, flown by a computer player as a dropped seat is; a room
        // nobody watches any more is let go.
        bool others = false;
        for (const auto& s : players) others = others || (s && !s->IsComputer() && s->uid != userId);
        if (!others) Close(*room);
        else if (!IsResult(room->state()) && !room->standIns.contains(userId) && FlyFor(*room, userId))
            engine::Log::Info("[RoomHost:Leave] {0} left room {1}; a computer player flies the seat", userId, room->key);
        return true;
    }
    players.erase(std::remove_if(players.begin(), players.end(), [&](const auto& s) { return s && s->uid == userId; }),
                  players.end());
    if (writer_) writer_->SeatGivenUp(userId, room->path);
    if (!room->HasPeople()) {
        Close(*room);
        return true;
    }
    if (room->record->ownerId == userId) room->record->ownerId = players.front()->uid;
    Publish(*room);
    return true;
}

void RoomHost::Dropped(const std::string& userId) {
    VELKOR_ASSERT(!stepping_, "the rooms are stepping on their threads");
    for (std::size_t i = 0; i < rooms_.size(); ++i) {
        Room* room = rooms_[i].get();
        if (room->closed || IsResult(room->state()) || room->standIns.contains(userId)) continue;
        // A seat that never gets ready would hold the room at Ready: before then, dropping out is leaving.
        if (!IsUnderWay(room->state())) {
            if (room->SeatOfUser(userId)) Leave(userId, room->path);
            continue;
        }
        if (FlyFor(*room, userId))
            engine::Log::Info("[RoomHost:Dropped] {0} dropped out of room {1}; a computer player flies the seat", userId,
                              room->key);
    }
}

bool RoomHost::FlyFor(Room& room, const std::string& userId) {
    engine::Application::Scope scope(room.runtime->app());
    Player* pilot = room.match->GetPlayer(userId);
    if (!pilot) return false;
    // Until the person is back, a computer player flies their seat.
    AIPlayerBase* standIn = AttachComputerPlayer(*pilot, room.mode);
    if (!standIn) return false;
    standIn->SetAiLevel(GameManager::ComputerSeatLevel(room.record->players));
    room.standIns[userId] = standIn;
    return true;
}

void RoomHost::StandInsForLateSeats(Room& room) {
    const auto now = std::chrono::steady_clock::now();
    if (room.state() != GameState::Ready) {
        room.readySince.reset();
        return;
    }
    if (!room.readySince) room.readySince = now;
    if (room.lateSeatsFlown || now - *room.readySince < options_.readyWait) return;
    room.lateSeatsFlown = true;
    // Copied: a stand-in may change the list's seats' flags as it starts.
    const auto players = room.record->players;
    for (const auto& seat : players) {
        if (!seat || seat->IsComputer() || seat->ready || room.standIns.contains(seat->uid)) continue;
        if (FlyFor(room, seat->uid))
            engine::Log::Info("[RoomHost:Ready] {0} did not get ready in room {1}; a computer player flies the seat",
                              seat->uid, room.key);
    }
}

void RoomHost::Returned(const std::string& userId) {
    VELKOR_ASSERT(!stepping_, "the rooms are stepping on their threads");
    for (auto& room : rooms_) {
        auto it = room->standIns.find(userId);
        if (it == room->standIns.end()) continue;
        engine::Application::Scope scope(room->runtime->app());
        it->second->SetEnabled(false);  // destroyed at the frame's end: no update of it before then
        engine::Destroy(it->second);
        room->standIns.erase(it);
        // The computer's last direction is not the person's.
        if (auto seat = room->SeatOfUser(userId)) seat->inputStream = std::make_shared<PlayeInputStreaming>();
        engine::Log::Info("[RoomHost:Returned] {0} takes their seat in room {1} back", userId, room->key);
    }
}

void RoomHost::Step() {
    if (threads_) {
        BeginStep({});
        return FinishStep();
    }
    inlineStarted_ = RoomThreads::Clock::now();
    for (auto& room : rooms_)
        if (!room->closed) AfterStep(*room, StepOne(*room));
    std::erase_if(rooms_, [](const auto& r) { return r->closed; });
}

void RoomHost::AfterStep(Room& room, bool stepped) {
    if (stepped) {
        try {
            Deliver(room);
        } catch (const std::exception& e) {
            stepped = false;
            room.failure = e.what();
        }
    }
    if (!stepped) {
        // One broken match must not stop the others: its room goes, as a finished one does.
        engine::Log::Error("[RoomHost:Step] room {0} failed and is closed: {1}", room.key, room.failure);
        Close(room);
        return;
    }
    TellStage(room);
    if (IsResult(room.state()) && ++room.stepsSinceEnd >= options_.stepsAfterEnd) Close(room);
}

void RoomHost::TellStage(Room& room) {
    if (!writer_) return;
    if (!room.toldBegun && !room.closed) {
        int computers = 0;
        for (const auto& s : room.record->players) computers += s && s->IsComputer();
        if (!room.Joinable()) {
            room.toldBegun = true;
            writer_->RoomBegan(room.path);
        } else if (computers != room.toldComputers) {
            room.toldComputers = computers;
            writer_->ComputersSeated(room.path, computers);
        }
    }
    if (!room.toldEnded && (room.closed || IsResult(room.state()))) {
        room.toldEnded = true;
        writer_->RoomEnded(room.path);
    }
}

bool RoomHost::StepOne(Room& room) {
    try {
        {
            engine::Application::Scope scope(room.runtime->app());
            room.runtime->app().Tick(kStepSeconds);
            // Devices tell from the record whether the room still takes people.
            room.record->state = room.state() == GameState::None ? GameState::Waiting : room.state();
        }
        StandInsForLateSeats(room);
        Prepare(room);
        return true;
    } catch (const std::exception& e) {
        room.failure = e.what();
        return false;
    }
}

void RoomHost::BeginStep(std::function<void()> stepped) {
    if (!threads_) {
        Step();
        if (stepped) stepped();
        return;
    }
    // Each thread steps its own rooms, in the order they opened, and keeps what they changed for
    // FinishStep. Until then nothing else touches them.
    stepping_ = true;
    shares_.assign(threads_->count(), {});
    std::vector<bool> busy(threads_->count(), false);
    for (auto& room : rooms_)
        if (!room->closed) shares_[room->thread].push_back(room.get()), busy[room->thread] = true;
    threads_->Start(
        busy,
        [this](std::size_t t) {
            for (Room* room : shares_[t]) StepOne(*room);
        },
        std::move(stepped));
}

void RoomHost::FinishStep() {
    if (!stepping_) return;
    threads_->Wait();
    stepping_ = false;
    // The writer gets the changes in the rooms' order, as with one thread.
    for (auto& room : rooms_)
        if (!room->closed) AfterStep(*room, room->failure.empty());
    std::erase_if(rooms_, [](const auto& r) { return r->closed; });
}

std::size_t RoomHost::LeastLoadedThread() const {
    std::vector<std::size_t> load(options_.threads, 0);
    for (const auto& room : rooms_)
        if (!room->closed) ++load[room->thread];
    return static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
}

std::vector<server::RoomAuthority::StepThread> RoomHost::stepThreads() const {
    std::vector<StepThread> threads(options_.threads);
    for (std::size_t t = 0; t < threads.size(); ++t) threads[t].started = threads_ ? threads_->started(t) : inlineStarted_;
    for (const auto& room : rooms_)
        if (!room->closed) ++threads[room->thread].rooms;
    return threads;
}

void RoomHost::Publish(Room& room) {
    if (room.closed) return;
    Prepare(room);
    Deliver(room);
}

void RoomHost::Prepare(Room& room) {
    auto& out = room.outbox;
    engine::Application::Scope scope(room.runtime->app());
    // The poses go out on their grids; the match keeps flying its own.
    if (room.treeKept)
        out.changes = room.changes.Next(*RoomPoses::Published(*room.record));
    else
        out.changes.clear();
    out.poses = RoomPoses::Read(*room.record);
    out.rest = room.rest.Next(*RoomPoses::WithoutPoses(*room.record));
}

void RoomHost::Deliver(Room& room) {
    // What a room thread made stays for it to free at its next step: with the system's allocator,
    // memory freed on another thread than made it costs every thread that allocates.
    auto& out = room.outbox;
    if (writer_) {
        // One parse per change: building the path key by key copies it at every key.
        const std::string prefix = room.path.text() + "/";
        if (writer_->KeepsRoomTree(room.path)) {
            if (!room.treeKept) {
                // The room's first JSON follower: its tree is the whole room from here on.
                engine::Application::Scope scope(room.runtime->app());
                room.changes = RoomChanges();
                out.changes = room.changes.Next(*RoomPoses::Published(*room.record));
                room.treeKept = true;
            }
            for (const auto& [below, value] : out.changes) writer_->WriteRoom(DatabasePath::Parse(prefix + below), value);
        } else {
            room.treeKept = false;
        }
        writer_->WriteRoomTick(room.path, threads_ ? std::vector(out.poses) : std::move(out.poses), out.rest);
    }
    if (!threads_) out = {};
}

void RoomHost::Close(Room& room) {
    if (room.closed) return;
    room.closed = true;
    TellStage(room);
    if (writer_) writer_->WriteRoom(room.path, nullptr);
    room.match = nullptr;
    room.runtime.reset();
    std::error_code ec;
    std::filesystem::remove_all(room.dir, ec);
    engine::Log::Info("[RoomHost:Close] room {0} closed", room.key);
}

}  // namespace Velkor
