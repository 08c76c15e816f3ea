/*
 * Checks matchmaking against a real Redis: who gets which room on which node, how seats and
 * tickets end, and what happens when a node or Redis itself goes away. The fixture empties the
 * store and announces three nodes, since a room can be placed only on a node that has announced
 * itself. Tests then ask a matchmaker for seats and judge by the seats returned, or by the keys
 * left in Redis. The Redis is shared between tests, so each depends on that emptying. The final
 * test needs no Redis and checks how an announced address is read.
 */
#include "server/cluster/matchmaker.h"
#include "server/cluster/node_heartbeat.h"
#include "server/cluster/redis_link.h"
#include "tests/server/cluster/cluster_stores.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <thread>

namespace {

using Velkor::server::ClusterSeat;
using Velkor::server::ClusterUnavailable;
using Velkor::server::Matchmaker;
using Velkor::server::NodeHeartbeat;
using Velkor::server::RedisAddress;
using Velkor::server::RedisLink;
using velkor::testing::ClusterStores;

constexpr int kTeamSoccerSeats = 6;

// Three nodes announced in the test's own Redis, emptied first.
class ClusterMatchmakingTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture. A failure to reach the stores is turned into a test
    // failure with its cause, and the return inside FAIL keeps nodes from being announced to a
    // store that isn't there.
    void SetUp() override {
        try {
            address = RedisAddress::Parse(ClusterStores::Shared().redisUrl());
            RedisLink(address).Command({"FLUSHALL"});
        } catch (const std::exception& e) {
            FAIL() << "the test's own PostgreSQL and Redis did not start: " << e.what();
        }
        for (const char* node : {"node-a", "node-b", "node-c"}) Announce(node);
    }
    // Returns only after a beat has been made, so a seat asked for right afterwards can already be
    // placed on this node. Pass a short lifetime for a node that is meant to expire during the
    // test.
    void Announce(const std::string& node, std::chrono::milliseconds lifetime = std::chrono::seconds(30)) {
        auto beat = std::make_unique<NodeHeartbeat>(
            address, NodeHeartbeat::Options{node, "ws://127.0.0.1/" + node, lifetime, std::chrono::milliseconds(20)});
        beat->AwaitBeat();
        nodes[node] = std::move(beat);
    }
    // Reads the store over a link of its own, apart from the matchmaker's, so it sees what was
    // really written there.
    std::int64_t Integer(const std::vector<std::string>& command) { return RedisLink(address).Command(command).integer; }

    RedisAddress address;
    // Keeps each heartbeat alive for the length of the test and lets a test reach one by its
    // node's name.
    std::map<std::string, std::unique_ptr<NodeHeartbeat>> nodes;
};

TEST_F(ClusterMatchmakingTest, ADeviceGetsItsRoomAgainAndASeatGivenUpGoesToTheNext) {
    Matchmaker matchmaker(address);
    const ClusterSeat first = matchmaker.TakeSeat("ann", "3", kTeamSoccerSeats);
    EXPECT_TRUE(first.newRoom);
    const ClusterSeat again = matchmaker.TakeSeat("ann", "3", kTeamSoccerSeats);
    EXPECT_EQ(again.room, first.room);
    EXPECT_FALSE(again.newRoom);
    EXPECT_NE(again.ticket, first.ticket);
    // With ann these four make five of six seats taken, so the room is still open when p0 leaves
    // it.
    for (int i = 0; i < kTeamSoccerSeats - 2; ++i) matchmaker.TakeSeat("p" + std::to_string(i), "3", kTeamSoccerSeats);
    EXPECT_TRUE(matchmaker.Leave("p0", first.room));
    // The seat is already gone, so a second leave changes nothing and reports false; otherwise one
    // person could free two seats.
    EXPECT_FALSE(matchmaker.Leave("p0", first.room));
    // Two seats free: two more fill the room, the third opens another.
    EXPECT_EQ(matchmaker.TakeSeat("q1", "3", kTeamSoccerSeats).room, first.room);
    EXPECT_EQ(matchmaker.TakeSeat("q2", "3", kTeamSoccerSeats).room, first.room);
    EXPECT_NE(matchmaker.TakeSeat("q3", "3", kTeamSoccerSeats).room, first.room);
    // Another mode: the waiting seat is given up for a room of that mode.
    const ClusterSeat other = matchmaker.TakeSeat("q3", "1", 2);
    EXPECT_TRUE(other.newRoom);
    EXPECT_EQ(matchmaker.TakeSeat("q4", "3", kTeamSoccerSeats).newRoom, true);  // q3's room was left empty, so closed
}

TEST_F(ClusterMatchmakingTest, ARoomWhoseMatchBeganOrEndedIsOfferedToNobodyButItsSeatsStillLeaveIt) {
    Matchmaker matchmaker(address);
    const ClusterSeat started = matchmaker.TakeSeat("ann", "3", kTeamSoccerSeats);
    // Only the offer to newcomers ends here. The room and its seats stay recorded, which is why
    // bob opens a new room while ann is still led back to hers.
    matchmaker.StopOffering(started.room);
    const ClusterSeat next = matchmaker.TakeSeat("bob", "3", kTeamSoccerSeats);
    EXPECT_TRUE(next.newRoom);
    EXPECT_EQ(matchmaker.TakeSeat("ann", "3", kTeamSoccerSeats).room, started.room) << "its own seat is kept";
    EXPECT_TRUE(matchmaker.Leave("ann", started.room));
    matchmaker.CloseRoom(next.room);
    // EXISTS counts the keys it finds, so 0 means that both the room and bob's seat are gone. A
    // seat left behind would lead bob back to a closed room.
    EXPECT_EQ(Integer({"EXISTS", "velkor:room:" + next.room, "velkor:seat:bob"}), 0);
    const ClusterSeat after = matchmaker.TakeSeat("bob", "3", kTeamSoccerSeats);
    EXPECT_TRUE(after.newRoom);
    EXPECT_NE(after.room, next.room);
    // Computer players in four seats: one is left, for one more person.
    matchmaker.SeatComputers(after.room, 4);
    // Bob and four computer players hold five of six seats, so cal takes the last one and dan has
    // to open another room.
    EXPECT_EQ(matchmaker.TakeSeat("cal", "3", kTeamSoccerSeats).room, after.room);
    EXPECT_NE(matchmaker.TakeSeat("dan", "3", kTeamSoccerSeats).room, after.room);
}

TEST_F(ClusterMatchmakingTest, ATicketStandsForItsSeatOnceAndOnlyWhenItIsTheOneGiven) {
    Matchmaker matchmaker(address);
    const ClusterSeat seat = matchmaker.TakeSeat("ann", "3", kTeamSoccerSeats);
    const auto redeemed = matchmaker.Redeem(seat.ticket);
    ASSERT_TRUE(redeemed);
    EXPECT_EQ(redeemed->account, "ann");
    EXPECT_EQ(redeemed->room, seat.room);
    EXPECT_EQ(redeemed->node, seat.node);
    EXPECT_EQ(redeemed->mode, "3");
    // The first ticket is the one just redeemed, so it shows that redeeming uses a ticket up.
    // Malformed, empty and oversized tickets give an empty result as well, not an exception.
    for (const std::string& ticket : {seat.ticket, std::string("made-up"), std::string("a b"), std::string(), std::string(500, 'x')})
        EXPECT_FALSE(matchmaker.Redeem(ticket)) << ticket;
    // Account names become part of colon-separated keys such as velkor:seat:bob, so a name with a
    // colon or space, an empty one or one of 65 characters is rejected by an exception.
    for (const std::string& name : {std::string("a b"), std::string("a:b"), std::string(), std::string(65, 'a')})
        EXPECT_THROW(matchmaker.TakeSeat(name, "3", kTeamSoccerSeats), std::invalid_argument) << name;
}

TEST_F(ClusterMatchmakingTest, ANodeThatDiesLeavesWithItsRoomsAndGetsNoNewRoomOnceItsHeartbeatHasExpired) {
    Announce("node-d", std::chrono::milliseconds(300));
    Matchmaker matchmaker(address);
    // Rooms of one seat each: every new room goes to the least loaded node, so each takes one.
    std::set<std::string> roomsOfD;
    std::vector<ClusterSeat> seats;
    for (int i = 0; i < 4; ++i) seats.push_back(matchmaker.TakeSeat("d" + std::to_string(i), "3", 1));
    for (const auto& s : seats)
        if (s.node == "node-d") roomsOfD.insert(s.room);
    // Four one-seat rooms over four nodes leave exactly one on node-d. The lookup of its room
    // further down dereferences the set's first element and relies on this.
    ASSERT_EQ(roomsOfD.size(), 1u);
    nodes["node-d"]->Vanish();  // as kill -9: no farewell
    // Once its announcement has expired, a beat of the others sweeps it out.
    while (Integer({"SISMEMBER", "velkor:nodes", "node-d"}) == 1) nodes["node-a"]->AwaitBeat();
    // The sweep takes the dead node's room along with its name, so nobody can be sent back to it.
    EXPECT_EQ(Integer({"EXISTS", "velkor:room:" + *roomsOfD.begin()}), 0);
    // Without its room node-d would be the least loaded node, so it would draw these new rooms if
    // it still counted as a candidate.
    for (int i = 0; i < 6; ++i) EXPECT_NE(matchmaker.TakeSeat("e" + std::to_string(i), "3", 1).node, "node-d");
    nodes["node-a"]->AwaitBeat();  // a beat read after the sweep
    const auto snapshot = nodes["node-a"]->Snapshot();
    EXPECT_EQ(snapshot["nodes"].size(), 3u) << snapshot.dump();
}

// Last in the program's order: it restarts the shared Redis.
TEST_F(ClusterMatchmakingTest, AfterRedisRestartsMatchmakingResumesOnceTheNodesHaveAnnouncedThemselvesAgain) {
    Matchmaker matchmaker(address);
    matchmaker.TakeSeat("ann", "3", kTeamSoccerSeats);
    ClusterStores::Shared().StopRedis();
    // While Redis is down the call fails with its own exception type. The same matchmaker object
    // is used again after the restart, so the failure must not leave it unusable.
    EXPECT_THROW(matchmaker.TakeSeat("bob", "3", kTeamSoccerSeats), ClusterUnavailable);
    ClusterStores::Shared().StartRedis();
    // The restarted store knows no nodes, so every node has to announce itself again before a room
    // can be placed.
    for (auto& [_, beat] : nodes) beat->AwaitBeat();
    const ClusterSeat seat = matchmaker.TakeSeat("bob", "3", kTeamSoccerSeats);
    EXPECT_TRUE(seat.newRoom);  // nothing of before survives a Redis without a disk
    EXPECT_TRUE(nodes.contains(seat.node));
}

// A node's announcement is outside data: only a WebSocket URL of a size a device takes is passed on.
TEST(AnnouncedUrl, OnlyAWebSocketUrlOfBoundedSizeIsTaken) {
    using Velkor::server::AnnouncedUrl;
    using Velkor::server::RedisReply;
    const auto text = [](std::string t) { return RedisReply{RedisReply::Kind::Text, 0, std::move(t), {}}; };
    // This address is 315 characters long and otherwise well formed, so its length alone is what
    // gets it refused.
    const std::string longUrl = "ws://127.0.0.1/" + std::string(300, 'a');
    const struct {
        RedisReply announcement;
        std::string url;
    } cases[] = {
        {text(R"({"url":"ws://127.0.0.1:8081"})"), "ws://127.0.0.1:8081"},
        {text(R"({"url":"wss://example.org/play"})"), "wss://example.org/play"},
        {text(R"({"url":"http://127.0.0.1:8081"})"), ""},
        {text(R"({"url":")" + longUrl + R"("})"), ""},
        {text(R"({"url":42})"), ""},
        {text("not json"), ""},
        {RedisReply{}, ""},
    };
    // Unusable announcements must not throw: a wrong scheme, a number in place of text, broken
    // JSON and a default reply all yield an empty address.
    for (const auto& c : cases) EXPECT_EQ(AnnouncedUrl(c.announcement), c.url) << c.announcement.text;
}

}  // namespace
