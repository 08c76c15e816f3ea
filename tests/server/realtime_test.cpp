#include "server/realtime/memory_tree.h"
#include "server/realtime/subscription_hub.h"
#include "server/rules/access_rules.h"
#include "store/tree/cloud_error.h"

#include <gtest/gtest.h>

#include <map>

namespace Velkor::server {
namespace {

using nlohmann::json;

DatabasePath P(const char* text) { return DatabasePath::Parse(text); }

TEST(SubscriptionHub, ManyChangesInOneTickReachEachSubscriberOnceAndOnlyThoseConcerned) {
    SubscriptionHub hub;
    ASSERT_TRUE(hub.Add(1, 10, P("rooms/r1")));
    ASSERT_TRUE(hub.Add(2, 10, P("rooms/r1")));       // another connection may reuse the number
    ASSERT_TRUE(hub.Add(2, 11, P("rooms/r1/ball")));  // below the change
    ASSERT_TRUE(hub.Add(3, 12, P("rooms")));          // above it
    ASSERT_TRUE(hub.Add(3, 13, P("rooms/r2")));       // beside it
    ASSERT_TRUE(hub.Add(3, 14, P("rooms/r1x")));      // shares a prefix of text only
    EXPECT_FALSE(hub.Add(1, 10, P("elsewhere")));
    std::map<std::pair<ConnectionId, std::int64_t>, int> sent;
    auto send = [&](ConnectionId c, std::string text) { sent[{c, json::parse(text)["sub"].get<std::int64_t>()}]++; };
    auto read = [](const DatabasePath& p) { return json(p.text()); };
    hub.Flush(read, send);  // the first values
    EXPECT_EQ(sent.size(), 6u);
    sent.clear();

    for (int i = 0; i < 5; ++i) hub.Changed(P("rooms/r1"));
    hub.Flush(read, send);
    const std::map<std::pair<ConnectionId, std::int64_t>, int> once = {{{1, 10}, 1}, {{2, 10}, 1}, {{2, 11}, 1}, {{3, 12}, 1}};
    EXPECT_EQ(sent, once);

    sent.clear();
    hub.RemoveConnection(2);
    EXPECT_TRUE(hub.Remove(1, 10));
    hub.Changed(P("rooms/r1/ball/x"));
    hub.Flush(read, send);
    EXPECT_EQ(sent, (std::map<std::pair<ConnectionId, std::int64_t>, int>{{{3, 12}, 1}}));
    EXPECT_FALSE(hub.HasPending());
}

// A delta subscriber hears the whole node once, then one message per flush holding each changed
// node below it once (none twice when a changed node holds another), and the whole node again
// when it is replaced from above.
TEST(SubscriptionHub, ADeltaSubscriberGetsOnlyWhatChangedOncePerFlush) {
    SubscriptionHub hub;
    ASSERT_TRUE(hub.Add(1, 1, P("rooms/r1"), true));
    std::vector<json> sent;
    auto send = [&](ConnectionId, std::string text) { sent.push_back(json::parse(text)); };
    auto read = [](const DatabasePath& p) { return json(p.text()); };
    EXPECT_TRUE(hub.HasPending());
    hub.Changed(P("rooms/r1/ball"));  // before the first value: the whole value says it
    hub.Flush(read, send);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["event"], "value");
    sent.clear();

    for (int i = 0; i < 3; ++i) hub.Changed(P("rooms/r1/players/0/dynamic"));
    hub.Changed(P("rooms/r1/ball/position"));
    hub.Changed(P("rooms/r1/ball"));
    hub.Changed(P("rooms/r1/ball-x"));  // sorts between "ball" and "ball/…" but is not below it
    hub.Changed(P("rooms/r2/ball"));    // another room
    EXPECT_TRUE(hub.HasPending());
    hub.Flush(read, send);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["event"], "delta");
    EXPECT_EQ(sent[0]["path"], "rooms/r1");
    EXPECT_EQ(sent[0]["changes"], json::parse(R"([{"path":"ball","value":"rooms/r1/ball"},
        {"path":"ball-x","value":"rooms/r1/ball-x"},
        {"path":"players/0/dynamic","value":"rooms/r1/players/0/dynamic"}])"));
    EXPECT_FALSE(hub.HasPending());
    sent.clear();

    hub.Changed(P("rooms/r1/ball"));
    hub.Changed(P("rooms"));
    hub.Flush(read, send);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["event"], "value");
}

// A room's devices share one list of its changes, read once; one that joins meanwhile gets the
// whole value instead, and one that left gets nothing.
TEST(SubscriptionHub, TheDeltaSubscribersOfOneNodeShareOneReadOfEachChange) {
    SubscriptionHub hub;
    for (ConnectionId c : {1, 2, 3}) ASSERT_TRUE(hub.Add(c, 7, P("rooms/r1"), true));
    ASSERT_TRUE(hub.Add(4, 7, P("rooms/r1")));  // a plain subscriber of the same node
    std::vector<std::pair<ConnectionId, json>> sent;
    auto send = [&](ConnectionId c, std::string text) { sent.emplace_back(c, json::parse(text)); };
    std::map<std::string, int> reads;
    auto read = [&](const DatabasePath& p) {
        ++reads[p.text()];
        return json(p.text());
    };
    hub.Flush(read, send);
    sent.clear();
    reads.clear();

    hub.Changed(P("rooms/r1/ball"));
    hub.Changed(P("rooms/r1/players/1/dynamic"));
    ASSERT_TRUE(hub.Add(5, 7, P("rooms/r1"), true));  // joins during the tick
    ASSERT_TRUE(hub.Remove(3, 7));                    // leaves during the tick
    hub.Flush(read, send);
    std::map<ConnectionId, json> got(sent.begin(), sent.end());
    ASSERT_EQ(sent.size(), 4u);
    ASSERT_EQ(got.size(), 4u);
    const json changes = json::parse(R"([{"path":"ball","value":"rooms/r1/ball"},
        {"path":"players/1/dynamic","value":"rooms/r1/players/1/dynamic"}])");
    for (ConnectionId c : {1, 2}) {
        EXPECT_EQ(got[c]["event"], "delta") << c;
        EXPECT_EQ(got[c]["changes"], changes) << c;
    }
    EXPECT_EQ(got[4]["event"], "value");
    EXPECT_EQ(got[5]["event"], "value");
    EXPECT_FALSE(got.contains(3));
    EXPECT_EQ(reads, (std::map<std::string, int>{{"rooms/r1", 1}, {"rooms/r1/ball", 1}, {"rooms/r1/players/1/dynamic", 1}}));
}

TEST(MemoryTree, WritesFollowTheDurableStoresRules) {
    MemoryTree tree;
    tree.Set(P("rooms/r1"), json::parse(R"({"state":2,"players":[{"uid":"a"},{"uid":"b"}],"gone":null})"));
    EXPECT_EQ(tree.Get(P("rooms/r1")), json::parse(R"({"state":2,"players":[{"uid":"a"},{"uid":"b"}]})"));
    tree.Set(P("rooms/r1/players/1/dynamic"), json{{"x", 1}});
    EXPECT_EQ(tree.Get(P("rooms/r1/players/1")), json::parse(R"({"uid":"b","dynamic":{"x":1}})"));
    tree.Set(P("rooms/r1/players/2"), json{{"uid", "c"}});  // the next index appends
    EXPECT_EQ(tree.Get(P("rooms/r1/players")).size(), 3u);
    tree.Set(P("rooms/r1/players/name"), 5);  // a key that is no index makes the array an object
    EXPECT_EQ(tree.Get(P("rooms/r1/players/0/uid")), "a");
    EXPECT_EQ(tree.Get(P("rooms/r1/players/name")), 5);
    tree.Set(P("rooms/r1/state/deeper"), 1);  // a plain value in the way becomes an object
    EXPECT_EQ(tree.Get(P("rooms/r1/state")), json({{"deeper", 1}}));

    // Removing the last child removes the emptied parents with it.
    tree.Set(P("rooms/r2/a/b"), 1);
    tree.Set(P("rooms/r2/a/b"), nullptr);
    EXPECT_TRUE(tree.Get(P("rooms/r2")).is_null());
    EXPECT_FALSE(tree.Get(P("rooms/r1")).is_null());

    EXPECT_THROW(tree.Set(P(""), 1), CloudError);
    EXPECT_THROW(tree.Set(P("rooms/r3"), json{{"bad/key", 1}}), CloudError);
    EXPECT_TRUE(tree.Get(P("rooms/r3")).is_null());
}

TEST(AccessRules, ADeviceOwnsOnlyItsSubtreeAndReadsOnlyItsRoom) {
    AccessRules rules;
    rules.mayRead = [](const std::string& user, const DatabasePath& room) {
        return user == "me" && room.text() == "game_rooms/v5/teamsoccer/r1";
    };
    struct Case {
        const char* user;
        const char* path;
        Access access;
        bool allowed;
    };
    const Case cases[] = {
        {"me", "user_data/v1/me/basic", Access::Write, true},
        {"me", "user_data/v1/me", Access::Read, true},
        {"me", "user_data/v1/you/basic", Access::Read, false},
        {"me", "user_data/v1", Access::Read, false},
        {"me", "user_data/me", Access::Write, false},
        {"me", "user_data/v2/me/basic", Access::Write, false},  // only today's version
        {"me", "user_data/zzz/me", Access::Write, false},
        {"", "user_data/v1//basic", Access::Read, false},
        {"me", "game_rooms/v5/teamsoccer/r1", Access::Read, true},
        {"me", "game_rooms/v5/teamsoccer/r1/players/0", Access::Read, true},
        {"me", "game_rooms/v5/teamsoccer/r1/players/0/inputStream", Access::Write, true},
        {"me", "game_rooms/v5/teamsoccer/r1/players/0/inputEvents/3", Access::Write, true},
        {"me", "game_rooms/v5/teamsoccer/r1", Access::Write, false},
        {"me", "game_rooms/v5/teamsoccer/r2", Access::Read, false},  // not a room of one's own
        {"me", "game_rooms/v5/teamsoccer", Access::Read, false},     // rooms are found by matchmaking
        {"me", "game_rooms", Access::Read, false},
        {"you", "game_rooms/v5/teamsoccer/r1", Access::Read, false},
        {"", "game_rooms/v5/teamsoccer", Access::Read, false},
        {"me", "", Access::Read, false},
        {"me", "other", Access::Read, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.path);
        DatabasePath path;
        try {
            path = DatabasePath::Parse(c.path);
        } catch (const CloudError&) {
            EXPECT_FALSE(c.allowed);
            continue;
        }
        EXPECT_EQ(rules.Check(c.user, path, c.access).empty(), c.allowed);
    }
    rules.roomWritesOpen = true;
    EXPECT_TRUE(rules.Check("me", DatabasePath::Parse("game_rooms/v5/teamsoccer/r1"), Access::Write).empty());
    rules.roomWritesOpen = false;
    rules.mayRead = nullptr;
    EXPECT_FALSE(rules.Check("me", DatabasePath::Parse("game_rooms/v5/teamsoccer/r1"), Access::Read).empty())
        << "no rooms are read where none are hosted";
}

}  // namespace
}  // namespace Velkor::server
