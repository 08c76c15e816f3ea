#include "scenes/rooms/room_changes.h"

#include "core/json/json_form.h"
#include "scenes/rooms/room_diff.h"
#include "store/tree/database_path.h"
#include "store/tree/json_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace Velkor {
namespace {

using nlohmann::json;
using Changes = RoomChanges::Changes;

// A tree that follows the room's node "room" by its changes, as a device's does.
void Apply(json& tree, const Changes& changes) {
    for (const auto& [path, value] : changes)
        JsonTreeSet(tree, DatabasePath::Parse(path.empty() ? "room" : "room/" + path), value);
}

// What the tree holds when the record is written whole.
json Written(const GameRoomData& record) {
    json tree;
    JsonTreeSet(tree, DatabasePath::Parse("room"), ToJson(record));
    return tree;
}

// The record as the whole-record diff sees it: without the lists that only grow.
json WithoutLists(const GameRoomData& record) {
    json j = ToJson(record);
    j["gameEvents"] = json::array();
    for (auto& seat : j["players"])
        if (seat.is_object()) seat["inputEvents"] = json::array();
    return j;
}

// The changes without the entries of those lists, which go their own way.
Changes WithoutListEntries(const Changes& changes) {
    Changes out;
    for (const auto& change : changes) {
        const std::string& path = change.first;
        if (path.rfind("gameEvents", 0) == 0 || path.find("/inputEvents") != std::string::npos) continue;
        out.push_back(change);
    }
    return out;
}

std::shared_ptr<PlayerData> Seat(const std::string& uid) {
    auto seat = std::make_shared<PlayerData>();
    seat->uid = uid;
    seat->dynamic->stats = std::make_shared<PlayerInGameStats>();
    return seat;
}

// Step after step the changes are those of the whole record's diff, in its order, and applied to
// the node they give the record: also when only a part's live object moved under the same pointer,
// when a number is not finite, and when seats come, go or change hands.
TEST(RoomChanges, EachStepGivesTheWholeRecordsDiffAndRebuildsTheRecord) {
    GameRoomData record;
    record.id = "room";
    record.mode = GameMode::TeamSoccer;
    record.state = GameState::Waiting;
    record.players = {Seat("a"), Seat("_ai_player_b"), Seat("c")};
    const struct {
        const char* what;
        std::function<void(GameRoomData&)> change;
    } steps[] = {
        {"the first step sends the whole room", [](GameRoomData&) {}},
        {"nothing changed", [](GameRoomData&) {}},
        {"a pilot moves", [](GameRoomData& r) { r.players[1]->dynamic->position.x = 2.5f; }},
        {"two pilots and the ball move",
         [](GameRoomData& r) {
             r.players[0]->dynamic->direction = {0.5f, -1.0f};
             r.players[2]->dynamic->currentSpeed = 3.0f;
             r.ball->position = {1.0f, 0.0f, -4.0f};
         }},
        {"a pilot moves and steers",
         [](GameRoomData& r) {
             r.players[0]->dynamic->position.z = -1.5f;
             r.players[0]->inputStream->direction = {0.0f, 1.0f};
         }},
        {"a live counter moves under the same pointer", [](GameRoomData& r) { ++r.players[2]->dynamic->stats->goal; }},
        {"a seat's stick and ready flag", [](GameRoomData& r) {
             r.players[1]->inputStream->direction = {1.0f, 0.0f};
             r.players[1]->ready = true;
         }},
        {"an input event and a match event", [](GameRoomData& r) {
             r.players[0]->inputEvents.push_back(std::make_shared<PlayerInputEventData>());
             r.gameEvents.push_back(std::make_shared<GameEventData>());
         }},
        {"the lobby's state and owner", [](GameRoomData& r) {
             r.state = GameState::Ready;
             r.ownerId = "c";
         }},
        {"a position that is not a number", [](GameRoomData& r) {
             r.players[0]->dynamic->position.y = std::numeric_limits<float>::quiet_NaN();
         }},
        {"the number again", [](GameRoomData& r) { r.players[0]->dynamic->position.y = 1.0f; }},
        {"a seat joins", [](GameRoomData& r) { r.players.push_back(Seat("d")); }},
        {"the joined seat moves", [](GameRoomData& r) { r.players[3]->dynamic->position.z = 7.0f; }},
        {"a seat goes", [](GameRoomData& r) { r.players.erase(r.players.begin() + 1); }},
        {"a seat changes hands, with its input", [](GameRoomData& r) {
             r.players[1] = Seat("e");
             r.players[1]->inputEvents.push_back(std::make_shared<PlayerInputEventData>());
         }},
        {"the ball goes", [](GameRoomData& r) { r.ball = nullptr; }},
        {"and comes back", [](GameRoomData& r) { r.ball = std::make_shared<BallData>(); }},
    };
    RoomChanges changes;
    json tree;
    json before;
    for (const auto& step : steps) {
        step.change(record);
        const Changes got = changes.Next(record);
        const json after = WithoutLists(record);
        EXPECT_EQ(WithoutListEntries(got), DiffJson(before, after, 3)) << step.what;
        Apply(tree, got);
        EXPECT_EQ(tree, Written(record)) << step.what;
        before = after;
    }
}

}  // namespace
}  // namespace Velkor
