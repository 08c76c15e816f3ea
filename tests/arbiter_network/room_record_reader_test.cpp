#include "arbiter/network/room_record_reader.h"

#include "core/json/json_form.h"
#include "store/tree/database_path.h"
#include "store/tree/json_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Velkor {
namespace {

using nlohmann::json;

json Event(const std::string& text) { return json{{"type", 0}, {"json", text}}; }

json Seat(const std::string& uid, int inputs) {
    json seat = ToJson(PlayerData{});
    seat["uid"] = uid;
    for (int i = 0; i < inputs; ++i) seat["inputEvents"].push_back(Event(uid + "-in" + std::to_string(i)));
    return seat;
}

// The record read whole, the way it was before the reader kept anything.
std::string WholeRead(const json& room) {
    GameRoomData record;
    FromJson(room, record);
    return ToJsonText(record);
}

struct Step {
    const char* what;
    std::string path;  // "" for the whole room
    json value;
    bool listsKept;  // the events and input events read before are the previous record's own
};

// Step after step, the record read from the changed node is the one a whole read gives, the node
// is left as it was, and the entries read before are kept exactly while the lists only grow.
TEST(RoomRecordReader, ReadsWhatAWholeReadGivesAndKeepsTheEntriesAlreadyRead) {
    json room = ToJson(GameRoomData{});
    room["players"] = json::array({Seat("a", 1), Seat("b", 2)});
    room["gameEvents"] = json::array({Event("e0"), Event("e1")});
    json replaced = room;
    replaced["gameEvents"] = json::array({Event("x0")});
    const Step steps[] = {
        {"an event comes", "gameEvents/2", Event("e2"), true},
        {"an input event comes", "players/0/inputEvents/1", Event("a-in1"), true},
        {"a ship moves", "players/1/dynamic/currentSpeed", 3.0, true},
        {"events and input events of the same frame", "gameEvents/3", Event("e3"), true},
        {"an event read before is rewritten", "gameEvents/0", Event("e0 again"), false},
        {"a seat changes hands", "players/1", Seat("c", 1), false},
        {"its input events grow", "players/1/inputEvents/1", Event("c-in1"), true},
        {"a seat's input events are replaced", "players/0/inputEvents", json::array({Event("a-new")}), false},
        {"a seat comes", "players/2", Seat("d", 1), false},
        {"the whole room is replaced", "", replaced, false},
        {"and grows again", "gameEvents/1", Event("x1"), true},
    };
    RoomRecordReader reader;
    auto last = reader.Read(room);
    EXPECT_EQ(ToJsonText(*last), WholeRead(room));
    for (const auto& step : steps) {
        if (step.path.empty()) {
            room = step.value;
        } else {
            JsonTreeSet(room, DatabasePath::Parse(step.path), step.value);
            // Two changes in one frame: the next event too.
            if (std::string(step.what).starts_with("events and input")) {
                JsonTreeSet(room, DatabasePath::Parse("players/0/inputEvents/2"), Event("a-in2"));
                reader.Changed(DatabasePath::Parse("players/0/inputEvents/2"));
            }
        }
        reader.Changed(DatabasePath::Parse(step.path));
        const json before = room;
        auto record = reader.Read(room);
        EXPECT_EQ(room, before) << step.what;
        EXPECT_EQ(ToJsonText(*record), WholeRead(room)) << step.what;
        const bool keptEvents = !last->gameEvents.empty() && record->gameEvents.front() == last->gameEvents.front();
        const bool keptInputs = record->players[0]->inputEvents.front() == last->players[0]->inputEvents.front();
        EXPECT_EQ(keptEvents && keptInputs, step.listsKept) << step.what;
        last = record;
    }
}

// A node that does not read is left as it came, and the read after the fix is right.
TEST(RoomRecordReader, ANodeThatDoesNotReadIsLeftAsItCameAndTheNextReadIsRight) {
    json room = ToJson(GameRoomData{});
    room["gameEvents"] = json::array({Event("e0")});
    RoomRecordReader reader;
    reader.Read(room);
    JsonTreeSet(room, DatabasePath::Parse("gameEvents/1"), json{{"type", "no such type"}});
    reader.Changed(DatabasePath::Parse("gameEvents/1"));
    const json before = room;
    EXPECT_ANY_THROW(reader.Read(room));
    EXPECT_EQ(room, before);
    JsonTreeSet(room, DatabasePath::Parse("gameEvents/1"), Event("e1"));
    reader.Changed(DatabasePath::Parse("gameEvents/1"));
    EXPECT_EQ(ToJsonText(*reader.Read(room)), WholeRead(room));
}

}  // namespace
}  // namespace Velkor
