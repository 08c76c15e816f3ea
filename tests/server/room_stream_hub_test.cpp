#include "server/rooms/room_stream_hub.h"

#include "store/link/room_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace Velkor::server {
namespace {

using nlohmann::json;

constexpr const char* kRoom = "game_rooms/v5/dodgeball/r";

// A hub with one room and one follower (connection 1, sub 4) that was sent `ticks` frames.
class RoomStreamHubTest : public ::testing::Test {
protected:
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            hub.Tick(kRoom, {++pose, 0}, {});
            hub.Flush([&](ConnectionId, std::string bytes) {
                std::string why;
                last = DecodeRoomFrame(bytes, why);
                ASSERT_EQ(why, "");
            });
        }
    }
    std::string Ack(std::uint32_t tick, std::uint64_t sub = 4) { return hub.Acknowledge(1, EncodeRoomAck({sub, tick})); }

    RoomStreamHub hub;
    RoomFrame last;
    std::int32_t pose = 0;
};

// Acknowledgements that are garbage, cut short, too big, for another stream or for a tick never
// sent are refused with their reason and move nothing.
TEST_F(RoomStreamHubTest, HostileAcknowledgementsAreRefusedAndMoveNothing) {
    hub.Tick(kRoom, {0, 0}, {{"", json{{"id", "r"}}}});
    ASSERT_TRUE(hub.Add(1, 4, kRoom, true));
    Ticks(3);
    ASSERT_EQ(Ack(2), "");
    struct Case {
        const char* what;
        std::string bytes;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"nothing", "", "not an acknowledgement"},
        {"JSON text", R"({"op":"ack"})", "not an acknowledgement"},
        {"cut short", "\xA1\x04", "a subscription and a tick"},
        {"garbage", std::string("\xA1\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 11), "a subscription and a tick"},
        {"bytes past its end", EncodeRoomAck({4, 3}) + "x", "a subscription and a tick"},
        {"huge", std::string(1 << 16, '\xA1'), "more than"},
        {"tick 0", std::string("\xA1\x04\x00", 3), "a subscription and a tick"},
        {"another stream", EncodeRoomAck({5, 3}), "no room stream 5"},
        {"a tick never sent", EncodeRoomAck({4, 99}), "only 4 was sent"},
    };
    for (const auto& c : cases) {
        const std::string why = hub.Acknowledge(1, c.bytes);
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
    EXPECT_NE(hub.Acknowledge(2, EncodeRoomAck({4, 3})), "") << "another connection's stream";
    Ticks(1);
    EXPECT_EQ(last.base, 2u) << "the next frame starts from the last good acknowledgement";
}

// Acknowledgements already on their way when a room closed are taken quietly; one of a tick never
// sent, or on another connection, is still refused.
TEST_F(RoomStreamHubTest, AcknowledgementsInFlightWhenTheRoomClosedAreTaken) {
    ASSERT_TRUE(hub.Add(1, 4, kRoom, true));
    Ticks(3);
    hub.Closed(kRoom);
    hub.Flush([&](ConnectionId, std::string bytes) {
        std::string why;
        last = DecodeRoomFrame(bytes, why);
    });
    ASSERT_TRUE(last.closed());
    EXPECT_EQ(Ack(3), "");
    EXPECT_EQ(Ack(2), "");
    EXPECT_NE(Ack(9), "") << "a tick never sent";
    EXPECT_NE(hub.Acknowledge(2, EncodeRoomAck({4, 3})), "") << "another connection";
    hub.RemoveConnection(1);
    EXPECT_NE(Ack(3), "") << "the connection's memory goes with it";
}

// An acknowledgement that comes after a later one is taken and changes nothing; one older than the
// room's kept ticks gets the room whole.
TEST_F(RoomStreamHubTest, LateAcknowledgementsNeverMoveTheBaseBack) {
    ASSERT_TRUE(hub.Add(1, 4, kRoom, true));
    Ticks(5);
    EXPECT_TRUE(last.whole()) << "a follower that acknowledged nothing gets the room whole";
    ASSERT_EQ(Ack(4), "");
    ASSERT_EQ(Ack(2), "");
    Ticks(1);
    EXPECT_EQ(last.base, 4u);
    EXPECT_EQ(last.poseDeltas, (std::vector<std::int32_t>{2, 0}));
    Ticks(static_cast<int>(RoomStream::kHistory) + 1);
    EXPECT_TRUE(last.whole()) << "a base past the kept ticks";
}

// A bounded fuzz of acknowledgements: whatever the bytes, the hub answers and keeps its follower.
TEST_F(RoomStreamHubTest, MutatedAcknowledgementsNeverCrashTheHub) {
    ASSERT_TRUE(hub.Add(1, 4, kRoom, true));
    Ticks(8);
    std::mt19937 random(11);
    const std::string valid = EncodeRoomAck({4, 6});
    for (int i = 0; i < 2000; ++i) {
        std::string bytes = valid;
        for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
            const auto at = random() % (bytes.size() + 1);
            if (random() % 2 && at < bytes.size())
                bytes[at] = static_cast<char>(random());
            else
                bytes.insert(at, 1, static_cast<char>(random()));
        }
        hub.Acknowledge(1, bytes);
    }
    EXPECT_EQ(hub.CountOf(1), 1u);
    Ticks(1);
    EXPECT_LE(last.base, 8u);
    EXPECT_EQ(last.tick, 9u);
}

}  // namespace
}  // namespace Velkor::server
