// What the server keeps of each room's stream, and who may fetch it.
#include "server/rooms/room_tapes.h"

#include <gtest/gtest.h>

namespace Velkor::server {
namespace {

using nlohmann::json;

// One change with an empty path that carries the whole room. The tests use it as a tape's first
// tick, so the seats are known from the start.
RoomTapes::Changes Seats(std::initializer_list<const char*> uids) {
    json players = json::array();
    for (const char* uid : uids) players.push_back({{"uid", uid}});
    return {{"", {{"id", "r"}, {"players", players}}}};
}

TEST(RoomTapes, ThoseWhoPlayedFetchItAllOthersAnOpenRoomAFewTicksBehindAndNeverAClosedOne) {
    RoomTapes tapes;
    tapes.Tick("rooms/r", {1, 2}, Seats({"ann"}));
    tapes.Tick("rooms/r", {1, 3}, {{"players/1", {{"uid", "bob"}}}});  // a seat taken later
    // With the two ticks above this makes ten, the count the cases below reckon with.
    for (int i = 0; i < 8; ++i) tapes.Tick("rooms/r", {1, 4 + i}, {});
    struct Case {
        const char* who;
        std::size_t behind;
        std::size_t ticks;
    };
    // Ann and bob hold seats, so `behind` takes nothing from them, and bob also gets the tick
    // before he sat down. Eve gets 10 - 5 = 5 ticks; 50 behind is more than the tape has and gives
    // an empty page, not a refusal. An empty name counts as a stranger.
    for (const Case c : {Case{"ann", 5, 10}, Case{"bob", 5, 10}, Case{"eve", 5, 5}, Case{"eve", 50, 0}, Case{"", 5, 5}}) {
        SCOPED_TRACE(std::string(c.who) + " " + std::to_string(c.behind));
        const auto page = tapes.Page(c.who, "rooms/r", 0, c.behind);
        ASSERT_TRUE(page);
        EXPECT_EQ((*page)["ticks"].size(), c.ticks);
        EXPECT_FALSE((*page)["closed"].get<bool>());
    }
    const auto first = tapes.Page("ann", "rooms/r", 0, 5);
    // A tick is an array of its number, its inputs and its changes; each change starts with its
    // path.
    EXPECT_EQ((*first)["ticks"][0][0], 0);
    EXPECT_EQ((*first)["ticks"][0][1], json::array({1, 2}));
    EXPECT_EQ((*first)["ticks"][0][2][0][0], "");
    tapes.Closed("rooms/r");
    EXPECT_FALSE(tapes.Page("eve", "rooms/r", 0, 5)) << "a closed room is its players' alone";
    const auto whole = tapes.Page("bob", "rooms/r", 0, 5);
    ASSERT_TRUE(whole);
    EXPECT_EQ((*whole)["ticks"].size(), 10u);
    EXPECT_TRUE((*whole)["closed"].get<bool>());
    EXPECT_FALSE(tapes.Page("ann", "rooms/none", 0, 5));
}

TEST(RoomTapes, ALongTapeComesInPagesThatEndWhereTheNextBegins) {
    RoomTapes tapes;
    tapes.Tick("rooms/r", {0}, Seats({"ann"}));
    // The loop starts at 1 because tick 0 is already in, so the tape holds two full pages and 7
    // ticks.
    for (std::size_t i = 1; i < RoomTapes::kPageTicks * 2 + 7; ++i) tapes.Tick("rooms/r", {int(i)}, {});
    std::size_t from = 0, pages = 0, ticks = 0;
    for (json next = 0; !next.is_null(); ++pages) {
        const auto page = tapes.Page("ann", "rooms/r", next.get<std::size_t>(), 0);
        ASSERT_TRUE(page);
        // The page must open with the tick the last one named as next, so none is skipped or sent
        // twice.
        EXPECT_EQ((*page)["ticks"][0][0], from);
        ticks += (*page)["ticks"].size();
        next = (*page)["next"];
        if (!next.is_null()) from = next.get<std::size_t>();
    }
    EXPECT_EQ(pages, 3u);
    EXPECT_EQ(ticks, RoomTapes::kPageTicks * 2 + 7);
}

TEST(RoomTapes, PastTheirCountTheOldestClosedRoomsGo) {
    RoomTapes tapes;
    // The `<=` closes one room more than is kept, so rooms/0 has to go and rooms/1 is the oldest
    // left.
    for (std::size_t i = 0; i <= RoomTapes::kClosedKept; ++i) {
        const std::string room = "rooms/" + std::to_string(i);
        tapes.Tick(room, {0}, Seats({"ann"}));
        tapes.Closed(room);
    }
    EXPECT_EQ(tapes.roomCount(), RoomTapes::kClosedKept);
    EXPECT_FALSE(tapes.Page("ann", "rooms/0", 0, 0));
    EXPECT_TRUE(tapes.Page("ann", "rooms/1", 0, 0));
}

}  // namespace
}  // namespace Velkor::server
