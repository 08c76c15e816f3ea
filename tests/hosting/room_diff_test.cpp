/*
 * Checks DiffJson from two sides. A table of edited copies of one room record says which path and
 * value pairs each edit must yield at a given depth, and Apply then plays those pairs onto the
 * original. The first check catches changes that send too much, the second changes that lose
 * something.
 */
#include "scenes/rooms/room_diff.h"

#include "store/tree/database_path.h"
#include "store/tree/json_tree.h"

#include <gtest/gtest.h>

namespace Velkor {
namespace {

using nlohmann::json;
using Changes = std::vector<std::pair<std::string, json>>;

// What a device does with the changes: each set at its path below the room's node.
json Apply(json room, const Changes& changes) {
    for (const auto& [path, value] : changes) {
        // An empty path stands for the whole record. For the removed ball to compare equal,
        // setting a null has to take the member out, not store a null.
        if (path.empty()) room = value;
        else JsonTreeSet(room, DatabasePath::Parse(path), value);
    }
    return room;
}

// The changes from one room record to the next: only what changed, no deeper than asked, and
// applied in order to the first they give the second.
TEST(RoomDiff, ChangesAreWhatChangedAndRebuildTheNewRecord) {
    const json room = json::parse(R"({"ball":{"position":{"x":1,"y":0,"z":2}},"gameEvents":[{"type":1,"json":"a"}],
        "players":[{"uid":"p","dynamic":{"position":{"x":0,"y":0,"z":0},"playerState":3},"inputEvents":[]},
                   {"uid":"q","dynamic":{"position":{"x":5,"y":0,"z":5},"playerState":3}}],"state":5})");
    // Works on a copy, so cases don't affect each other. The pointer creates what is missing:
    // /gameEvents/1 appends to a list of one.
    const auto with = [&](const char* pointer, json value) {
        json r = room;
        r[json::json_pointer(pointer)] = std::move(value);
        return r;
    };
    json shrunk = room;
    shrunk["players"].erase(1);
    json two = with("/state", 6);
    two["ball"]["position"]["x"] = 9;
    json removed = room;
    removed.erase("ball");
    json both = removed;
    both["id"] = "r";
    // Depth counts the keys of a path: the same edit of x stops at players/1/dynamic with 3 and at
    // players/1 with 2, while ball/position/x fits in 3 exactly.
    const struct {
        const char* what;
        json after;
        int depth;
        Changes expected;
    } cases[] = {
        {"nothing changed", room, 3, {}},
        {"one pose goes whole at depth three", with("/players/1/dynamic/position/x", 6), 3, {{"players/1/dynamic", with("/players/1/dynamic/position/x", 6)["players"][1]["dynamic"]}}},
        {"a shallower diff sends the whole seat", with("/players/1/dynamic/position/x", 6), 2, {{"players/1", with("/players/1/dynamic/position/x", 6)["players"][1]}}},
        {"a new event goes alone", with("/gameEvents/1", {{"type", 2}, {"json", "b"}}), 3, {{"gameEvents/1", {{"type", 2}, {"json", "b"}}}}},
        {"a list that shrank goes whole", shrunk, 3, {{"players", shrunk["players"]}}},
        {"a removed member goes as null", removed, 3, {{"ball", nullptr}}},
        {"a new member goes alone", with("/ownerId", "p"), 3, {{"ownerId", "p"}}},
        {"members added and removed, in key order", both, 3, {{"ball", nullptr}, {"id", "r"}}},
        {"two changes, in key order", two, 3, {{"ball/position/x", 9}, {"state", 6}}},
    };
    for (const auto& c : cases) {
        const Changes changes = DiffJson(room, c.after, c.depth);
        EXPECT_EQ(changes, c.expected) << c.what;
        EXPECT_EQ(Apply(room, changes), c.after) << c.what;
    }
}

}  // namespace
}  // namespace Velkor
