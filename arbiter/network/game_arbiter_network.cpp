/*
 * Finds a seat through the server, follows that room and turns what arrives into GameRoomData
 * records. Track subscribes to compact frames, or to JSON changes when no frame subscription is
 * given. The callbacks mark changed_, Update rebuilds the record from the marked state, and Draw
 * then picks the record to show from the timeline. Writes go through WriteBelow to paths under
 * trackingGameRoomRef_. Subscriptions and raw service pointers depend on seatLink_, so they must
 * be used or released before that link is let go.
 */
#include "arbiter/network/game_arbiter_network.h"

#include "core/json/json_form.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "services/firebase/firebase_manager.h"
#include "services/remote_cloud/server_link.h"
#include "store/link/protocol_version.h"
#include "store/tree/json_tree.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Velkor {
namespace {

using nlohmann::json;

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

std::string GameArbiterNetwork::RoomsPath(GameMode mode) {
    return std::string("game_rooms/") + version + "/" + Lower(engine::EnumToString(mode));
}

bool GameArbiterNetwork::isFirebaseReady() const { return FirebaseManager::Instance() != nullptr; }

engine::Task<bool> GameArbiterNetwork::OnInitializeAsync() { co_return isFirebaseReady(); }

// ExitGameRoom returns early when there is no record, which can happen to a tracked room whose
// first Rebuild failed. The second untracking covers that case and does no harm after a full exit.
engine::Task<bool> GameArbiterNetwork::OnTerminate() {
    co_await ExitGameRoom();
    UntrackGameRoom();
    co_return true;
}

// Coroutines waiting on the server share the alive_ flag. Clearing it first makes them stop before
// they touch this object, and untracking then drops the subscriptions whose callbacks hold `this`.
void GameArbiterNetwork::OnDestroy() {
    *alive_ = false;
    UntrackGameRoom();
    GameArbiter::OnDestroy();
}

// Failures are logged and answered with null instead of being thrown to the caller. Where the
// player should be told why, roomLost_ is set before the throw and outlasts the catch.
engine::Task<std::shared_ptr<GameRoomData>> GameArbiterNetwork::FindWaitingGameRoom(GameMode mode) {
    auto* cloud = FirebaseManager::Instance();
    if (!cloud || !cloud->functions) {
        engine::Log::Error("[GameArbiter:FindGameRoom] Firebase is not ready");
        co_return nullptr;
    }
    // Joining or making a room is one call to the server, so no two devices take one seat.
    json seat = json::object();
    if (userSeat) {
        seat["displayName"] = userSeat->displayName;
        seat["characterId"] = static_cast<int>(userSeat->characterId);
        seat["characterRank"] = userSeat->characterRank;
    }
    json param = {{"mode", static_cast<int>(mode)}, {"seat", seat}};
    // A copy of the pointer, since after an await the member itself may be gone with the arbiter.
    auto alive = alive_;
    try {
        json answer;
        // A room that filled with computer players while the ticket was on its way: asked again.
        constexpr int kTries = 3;
        bool again = true;
        // Runs again only when JoinHostingServer answers null. Attempts 1 and 2 may do so for a
        // full room; attempt 3 passes lastTry as true, so a refusal throws there and the loop ends
        // after at most three calls.
        for (int attempt = 1; again; ++attempt) {
            again = false;
            answer = co_await cloud->functions->CallAsync("findWaitingGameRoom", param);
            if (!*alive) co_return nullptr;
            if (answer.is_object() && answer.contains("ticket")) {
                // Made outside co_await: g++ 12 frees temporaries inside one twice.
                auto joined = JoinHostingServer(std::move(answer), seat, alive, attempt == kTries);
                answer = co_await joined;
                if (!*alive) co_return nullptr;
                again = answer.is_null();
            }
        }
        // By now the answer is either the matchmaking's own or the hosting server's seat answer;
        // both must carry a path and a room object.
        if (!answer.is_object() || !answer.contains("path") || !answer["path"].is_string() || !answer.contains("room") ||
            !answer["room"].is_object())
            throw std::runtime_error("the server's matchmaking answer holds no room");
        if (answer.contains("schema") && answer["schema"] != kRoomSchema) {
            roomLost_ = kUpdateTheGameMessage;
            const json& schema = answer["schema"];
            throw std::runtime_error("the server's rooms are of version " + (schema.is_number_integer() ? schema.dump() : "unknown") +
                                     ", this game's of " +
                                     std::to_string(kRoomSchema) + ": " + kUpdateTheGameMessage);
        }
        // The exchange hands the pending link to Track and empties joining_ in one step. For a
        // room on the device's own server joining_ is null, so Track gets no seat link.
        Track(answer["path"].get<std::string>(), answer["room"], std::exchange(joining_, nullptr));
        co_return lastUpdatedGameRoomData;
    } catch (const std::exception& e) {
        // An exception can also arrive after the arbiter's end, when the member must not be
        // touched.
        if (*alive) joining_ = nullptr;
        engine::Log::Error("[GameArbiter:FindGameRoom] {0}", e.what());
    }
    co_return nullptr;
}

engine::Task<json> GameArbiterNetwork::JoinHostingServer(json answer, json seat, std::shared_ptr<bool> alive, bool lastTry) {
    constexpr std::size_t kMaxUrlBytes = 256, kMaxTicketBytes = 64;
    // `answer` is not const, so operator[] adds a null for a missing key, and the is_string checks
    // below turn that down.
    const json& node = answer["node"];
    const json& ticket = answer["ticket"];
    // The sizes are read through get_ref, before any copy is made. An address of 256 bytes passes
    // and one of 257 throws; a ticket may have up to 64.
    if (!node.is_string() || !ticket.is_string() || node.get_ref<const std::string&>().size() > kMaxUrlBytes ||
        ticket.get_ref<const std::string&>().size() > kMaxTicketBytes ||
        !(node.get_ref<const std::string&>().starts_with("ws://") || node.get_ref<const std::string&>().starts_with("wss://")))
        throw std::runtime_error("the server's matchmaking answer names no server and ticket for the seat");
    const std::string url = node.get<std::string>();
    auto backend = ICloudBackend::Default();
    joining_ = backend ? backend->OpenSeatLink(url, ticket.get<std::string>(), seat) : nullptr;
    if (!joining_) throw std::runtime_error("this device can't reach another server for its seat");
    // This second owner keeps the link alive through the await even if joining_ is cleared or the
    // arbiter is destroyed.
    auto link = joining_;
    const DependencyStatus status = co_await link->CheckAndFixDependenciesAsync();
    if (!*alive) co_return json();
    // A full room is the one refusal worth another matchmaking call, and null tells the caller to
    // make it. On the last try the same refusal falls through to the throw below.
    if (status != DependencyStatus::Available && !lastTry && link->seatRefusal().starts_with(kRoomFullCode)) {
        joining_ = nullptr;
        co_return json();
    }
    if (status != DependencyStatus::Available) {
        roomLost_ = kSeatRefusedMessage;
        throw std::runtime_error("the server " + url + " did not seat this device: " + link->seatRefusal());
    }
    co_return link->seatAnswer();
}

// The pointer is borrowed: when it comes from seatLink_, it lasts only as long as that link. A
// coroutine that uses it across an await must hold its own copy of the shared pointer, as
// WriteBelow does.
IRealtimeDatabase* GameArbiterNetwork::RoomDatabase() const {
    if (seatLink_) return &seatLink_->database();
    auto* cloud = FirebaseManager::Instance();
    return cloud ? cloud->database : nullptr;
}

// Chosen the same way as the database, so calls about a room reach the server that hosts it.
ICloudFunctions* GameArbiterNetwork::RoomFunctions() const {
    if (seatLink_) return &seatLink_->functions();
    auto* cloud = FirebaseManager::Instance();
    return cloud ? cloud->functions : nullptr;
}

void GameArbiterNetwork::Track(const std::string& path, const json& room, std::shared_ptr<ICloudBackend> seatLink) {
    // Has to come before the new link is stored: it unsubscribes through the old seatLink_ and
    // then clears it. In the other order the old subscriptions would be dropped on the wrong
    // database and the new link lost.
    UntrackGameRoom();
    seatLink_ = std::move(seatLink);
    trackingGameRoomRef_ = path;
    roomLost_.clear();
    roomClosed_ = false;
    roomJson_ = room;
    // Makes the first record from the matchmaking's copy, so callers have a room before any change
    // arrives.
    Rebuild();
    // Event numbering restarts with each tracked room, because the numbers are keys below that
    // room's path.
    nextGameEventIndex = 0;
    nextPlayerInputIndex.clear();
    auto* database = RoomDatabase();
    if (!database) return;
    SubscribeFrames();
    if (!framesSubscription_)
        subscription_ = database->SubscribeChanges(
            path, [this](const std::vector<IRealtimeDatabase::Change>& changes) { OnRoomChanged(changes); });
}

// Also used to start over after a bad frame. It needs a database, which Track checks before
// calling. The old subscription goes first, so the emptied reader is fed by the new one alone.
void GameArbiterNetwork::SubscribeFrames() {
    auto* database = RoomDatabase();
    if (framesSubscription_) database->Unsubscribe(framesSubscription_);
    stream_.Reset();
    framesSubscription_ =
        database->SubscribeRoomFrames(trackingGameRoomRef_, [this](const RoomFrame& frame) { OnRoomFrame(frame); });
}

void GameArbiterNetwork::OnRoomFrame(const RoomFrame& frame) {
    const std::uint32_t before = stream_.tick();
    if (auto why = stream_.Apply(frame); !why.empty()) {
        // A stale frame is passed over without an acknowledgement and without starting the stream
        // again.
        if (stream_.stale()) return;
        // The stream can't be followed from here: it starts again, whole.
        engine::Log::Error("[GameArbiter:RoomFrame] {0}; the room is asked for whole", why);
        SubscribeFrames();
        return;
    }
    if (stream_.closed()) return RoomDeleted();
    // Acknowledged even when the tick did not move. A rebuild is marked only when it did: from 7
    // to 8 marks one, 7 again does not.
    RoomDatabase()->AcknowledgeRoomFrame(framesSubscription_, frame.tick);
    if (stream_.tick() != before) changed_ = true;
}

void GameArbiterNetwork::RoomDeleted() {
    roomClosed_ = true;
    // Changes that came in the same frame as the deletion are the room's last word: its record
    // takes them first, so a match that ended just before is seen ended.
    if (changed_) Rebuild();
    // A room that goes after a win, defeat or draw is a normal end. A reason already set is kept,
    // so the first one is what the player reads.
    if (lastUpdatedGameRoomData && !MatchEnded() && roomLost_.empty()) {
        roomLost_ = kRoomLostMessage;
        engine::Log::Warning("[GameArbiter:RoomChanged] the room {0} is gone before its match ended", trackingGameRoomRef_);
    }
}

// May be called repeatedly: with no tracked path the unsubscribing is skipped and the rest is
// cleared again. roomLost_ and roomClosed_ are left alone, so the reason can still be read after
// the room is left; Track resets them.
void GameArbiterNetwork::UntrackGameRoom() {
    if (!trackingGameRoomRef_.empty()) {
        if (auto* database = RoomDatabase()) {
            if (subscription_) database->Unsubscribe(subscription_);
            if (framesSubscription_) database->Unsubscribe(framesSubscription_);
        }
        subscription_ = 0;
        framesSubscription_ = 0;
        trackingGameRoomRef_.clear();
    }
    // Only after the unsubscribing above, because RoomDatabase finds the room's database through
    // this link.
    seatLink_ = nullptr;
    roomJson_ = nullptr;
    reader_.Reset();
    stream_.Reset();
    changed_ = false;
    lastUpdatedGameRoomData = nullptr;
    timeline_.Clear();
    drawn_ = nullptr;
    ownInput_.clear();
}

// An empty path carries the whole room, any other path a value inside it. Changes apply in the
// order given, and one that fails is logged and skipped without stopping the rest.
void GameArbiterNetwork::OnRoomChanged(const std::vector<IRealtimeDatabase::Change>& changes) {
    for (const auto& change : changes) {
        if (change.path.empty()) {
            // A deleted room leaves its last record as it was; before its match ended, the server
            // that ran it is gone.
            if (change.value.is_null()) {
                RoomDeleted();
                // Skips changed_ and leaves roomJson_ as it was, so no rebuild is made from a null
                // room.
                continue;
            }
            roomJson_ = change.value;
            reader_.Reset();
        } else {
            try {
                const DatabasePath path = DatabasePath::Parse(change.path);
                JsonTreeSet(roomJson_, path, change.value);
                // Told only after the tree took the value, so a path that failed to parse or to be
                // set is not reported as changed.
                reader_.Changed(path);
            } catch (const std::exception& e) {
                engine::Log::Error("[GameArbiter:RoomChanged] {0}", e.what());
                continue;
            }
        }
        changed_ = true;
    }
}

void GameArbiterNetwork::Update() {
    // Before Draw, so a record that came in since the last frame is already in the timeline when
    // it is asked.
    if (changed_) Rebuild();
    Draw();
    // Gives up once: setting roomLost_ makes this condition false on later frames, so the warning
    // is not repeated.
    if (!trackingGameRoomRef_.empty() && roomLost_.empty() && !MatchEnded() && ServerGone()) {
        roomLost_ = kRoomLostMessage;
        engine::Log::Warning("[GameArbiter:Update] no server for {0} s: the room {1} is given up", kServerGoneSeconds,
                             trackingGameRoomRef_);
    }
}

bool GameArbiterNetwork::MatchEnded() const {
    const auto& room = lastUpdatedGameRoomData;
    return room && (room->state == GameState::Win || room->state == GameState::Defeat || room->state == GameState::Draw);
}

// Only a ServerLink reports how long it has been down. The cast gives null for any other database,
// or for none, and the server then counts as present. At 5.9 s the answer is still false, at 6.0 s
// it is true.
bool GameArbiterNetwork::ServerGone() const {
    const auto* link = dynamic_cast<const ServerLink*>(RoomDatabase());
    return link && link->SecondsWithoutServer() >= kServerGoneSeconds;
}

// The mark is cleared before reading, so a record that fails to read is not tried again every
// frame but waits for the next change. The previous record stays in use meanwhile.
void GameArbiterNetwork::Rebuild() {
    changed_ = false;
    // Once the stream has a tick it is the source; until then the JSON from the matchmaking is
    // read.
    const bool fromStream = stream_.tick() != 0;
    if (!fromStream && !roomJson_.is_object()) return;
    std::shared_ptr<GameRoomData> room;
    try {
        room = fromStream ? stream_.Read() : reader_.Read(roomJson_);
    } catch (const std::exception& e) {
        engine::Log::Error("[GameArbiter:RoomChanged] {0}", e.what());
        // A stream that does not read as a room starts again, whole.
        if (fromStream && framesSubscription_) SubscribeFrames();
        return;
    }
    // Puts this device's latest steering back over what the server sent, which may still hold an
    // older direction. Without it the seat would briefly turn back on each rebuild.
    for (auto& seat : room->players)
        if (auto it = seat ? ownInput_.find(seat->uid) : ownInput_.end(); it != ownInput_.end()) {
            seat->inputStream = std::make_shared<PlayeInputStreaming>();
            seat->inputStream->direction = it->second;
        }
    // Readers holding the previous record keep a consistent old copy.
    lastUpdatedGameRoomData = std::move(room);
    ++rebuilds_;
    // Stamped with this device's clock at the rebuild, the same clock DrawTime reads.
    timeline_.Add(lastUpdatedGameRoomData, engine::time().realtimeSinceStartup);
}

// Dividing by the time scale turns a fixed step into real seconds: 0.02 at scale 0.5 is 0.04. The
// floor of 0.05 keeps a paused game, at scale 0, from dividing by zero.
double GameArbiterNetwork::DrawTime(double delay) {
    const auto& t = engine::time();
    // The real time of the last fixed step, plus one: the views draw between the last two steps.
    const double step = t.fixedDeltaTime / std::max(t.timeScale, 0.05f);
    // With a real time of 10.00, a step of 0.02, an interpolation factor of 0.5 and a delay of
    // 0.10, this gives 10.00 - 0.01 + 0.02 - 0.10 = 9.91.
    return t.realtimeSinceStartup - t.interpolationFactor * step + step - delay;
}

void GameArbiterNetwork::Draw() {
    drawn_ = timeline_.At(DrawTime(RoomTimeline::kDelaySeconds), userSeat ? userSeat->uid : std::string());
}

// Falls back to the newest record while the timeline has given nothing to draw.
std::shared_ptr<GameRoomData> GameArbiterNetwork::DrawnGameRoomData() const {
    return drawn_ && lastUpdatedGameRoomData ? drawn_ : lastUpdatedGameRoomData;
}

// `operation` is a bare pointer read after the await, so it must outlive the write; the callers
// pass string literals.
engine::Task<bool> GameArbiterNetwork::WriteBelow(const char* operation, std::string below, std::string text) {
    // Kept for the write: the room may be left, and its link let go, before the answer comes.
    auto link = seatLink_;
    auto* database = RoomDatabase();
    try {
        if (!database) throw std::runtime_error("Firebase is not ready");
        // Built before the await, so leaving the room meanwhile does not redirect the write.
        const std::string path = trackingGameRoomRef_ + "/" + below;
        co_await database->SetRawJsonValueAsync(path, text);
        co_return true;
    } catch (const std::exception& e) {
        engine::Log::Error("[GameArbiter:{0}] {1}", operation, e.what());
    }
    co_return false;
}

engine::Task<bool> GameArbiterNetwork::SetGameRoomPlayers(Players players) {
    if (trackingGameRoomRef_.empty()) co_return false;
    // Built outside co_await: g++ 12 frees temporaries inside one twice.
    std::string text = ToJsonText(players);
    co_return co_await WriteBelow("SetGameRoomPlayers", "players", std::move(text));
}

engine::Task<bool> GameArbiterNetwork::SetBallData(std::shared_ptr<BallData> ballData) {
    if (trackingGameRoomRef_.empty()) {
        engine::Log::Error("[GameArbiter:SetBallData] invalid trackingGameRoomRef:{0}", trackingGameRoomRef_);
        co_return false;
    }
    // A null ball is written as JSON null, and SetPlayerDynamicData does the same for a null
    // record.
    std::string text = ballData ? ToJsonText(*ballData) : std::string("null");
    co_return co_await WriteBelow("SetBallData", "ball", std::move(text));
}

engine::Task<bool> GameArbiterNetwork::SetPlayerDynamicData(std::string playerUid,
                                                            std::shared_ptr<PlayerDataDynamic> dynamicData) {
    const int index = GetPlayerDataIndex(playerUid);
    if (index < 0 || trackingGameRoomRef_.empty()) {
        engine::Log::Error("[GameArbiter:SetPlayerDynamicData] invalid trackingGameRoomRef:{0} or playerIndex:{1}",
                           trackingGameRoomRef_, index);
        co_return false;
    }
    // Seats are addressed by position, not by uid: index 2 gives "players/2/dynamic".
    std::string below = "players/" + std::to_string(index) + "/dynamic";
    std::string text = dynamicData ? ToJsonText(*dynamicData) : std::string("null");
    co_return co_await WriteBelow("SetPlayerDynamicData", std::move(below), std::move(text));
}

engine::Task<bool> GameArbiterNetwork::SetPlayerInputDirection(std::string playerUid, glm::vec2 direction) {
    const int index = GetPlayerDataIndex(playerUid);
    if (index < 0 || trackingGameRoomRef_.empty()) {
        engine::Log::Error("[GameArbiter:SetPlayerInputDirection] invalid trackingGameRoomRef:{0} or playerIndex:{1}",
                           trackingGameRoomRef_, index);
        co_return false;
    }
    // The current record is changed at once, so the steering shows without waiting for the server.
    // ownInput_ carries it over into the records that later rebuilds make.
    auto& seat = lastUpdatedGameRoomData->players[static_cast<std::size_t>(index)];
    if (!seat->inputStream) seat->inputStream = std::make_shared<PlayeInputStreaming>();
    seat->inputStream->direction = direction;
    ownInput_[playerUid] = direction;
    std::string below = "players/" + std::to_string(index) + "/inputStream";
    std::string text = ToJsonText(*seat->inputStream);
    co_return co_await WriteBelow("SetPlayerInputDirection", std::move(below), std::move(text));
}

engine::Task<bool> GameArbiterNetwork::AddPlayerInputEventData(std::string playerUid, PlayerInputEventType type,
                                                               std::string json) {
    const int index = GetPlayerDataIndex(playerUid);
    if (index < 0 || trackingGameRoomRef_.empty()) {
        engine::Log::Error("[GameArbiter:AddPlayerInputEvent] invalid trackingGameRoomRef:{0} or playerIndex:{1}",
                           trackingGameRoomRef_, index);
        co_return false;
    }
    PlayerInputEventData envelope;
    envelope.type = type;
    envelope.json = std::move(json);
    // The number is taken before the await, so two calls under way for one seat get different
    // keys. A new uid starts at 0, giving "inputEvents/0" and then "inputEvents/1"; a failed write
    // still uses its number up.
    const int k = nextPlayerInputIndex[playerUid]++;
    std::string below = "players/" + std::to_string(index) + "/inputEvents/" + std::to_string(k);
    std::string text = ToJsonText(envelope);
    co_return co_await WriteBelow("AddPlayerInputEvent", std::move(below), std::move(text));
}

engine::Task<bool> GameArbiterNetwork::AddGameEventData(GameEventType type, std::string json) {
    if (trackingGameRoomRef_.empty()) {
        engine::Log::Error("[GameArbiter:AddGameEvent] invalid trackingGameRoomRef:{0}", trackingGameRoomRef_);
        co_return false;
    }
    GameEventData envelope;
    envelope.type = type;
    envelope.json = std::move(json);
    // Counted for the whole room rather than by seat, and likewise taken before the write begins.
    const int n = nextGameEventIndex++;
    std::string below = "gameEvents/" + std::to_string(n);
    std::string text = ToJsonText(envelope);
    co_return co_await WriteBelow("AddGameEvent", std::move(below), std::move(text));
}

// Having no room counts as cancelled. Once the room is past Waiting the answer is false and the
// seat is kept.
engine::Task<bool> GameArbiterNetwork::CancelWaiting() {
    if (!lastUpdatedGameRoomData) co_return true;
    if (lastUpdatedGameRoomData->state != GameState::Waiting) co_return false;
    co_return co_await ExitGameRoom();
}

engine::Task<bool> GameArbiterNetwork::ExitGameRoom() {
    // The path, link and functions are gathered before UntrackGameRoom, which clears the path and
    // lets the link go. The local copy of the link keeps `functions` valid until the call is
    // answered.
    if (!lastUpdatedGameRoomData) co_return true;
    // The server hands the room on or lets it go, as the seats left in it say.
    const std::string room = trackingGameRoomRef_;
    auto link = seatLink_;  // the room's server hears of it before its link goes
    auto* functions = RoomFunctions();
    UntrackGameRoom();
    if (room.empty() || !functions) co_return true;
    json param = {{"path", room}};
    try {
        co_await functions->CallAsync("leaveGameRoom", param);
    } catch (const std::exception& e) {
        // The device has already left on its side, so a failed call is logged and the exit still
        // answers true.
        engine::Log::Error("[GameArbiter:ExitGameRoom] {0}", e.what());
    }
    co_return true;
}

}  // namespace Velkor
