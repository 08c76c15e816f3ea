/*
 * Tests how a device rebuilds the server's room from a stream of frames. The helpers build a room,
 * turn it into a whole frame or a delta against an earlier tick, and encode it. The tests feed
 * these to a RoomStreamReader and compare the record it reads with the published form of the room
 * as text. Apply takes a frame and returns an empty string or the reason for refusing it; Read
 * then builds the record. A delta needs its base applied first, so the tests start from a whole
 * frame.
 */
#include "arbiter/network/room_stream_reader.h"

#include "arbiter/network/room_poses.h"
#include "core/json/json_form.h"
#include "store/link/room_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace Velkor {
namespace {

using nlohmann::json;

// Records travel as MessagePack held in a string, so the byte vector is copied over as it is, zero
// bytes included.
std::string Pack(const json& changes) {
    const auto bytes = json::to_msgpack(changes);
    return {bytes.begin(), bytes.end()};
}

// One seat and the ball: the room a frame carries, as the authority publishes it.
GameRoomData Room(float x) {
    // Rooms made here differ only in the two positions that use x, so a delta between two of them
    // needs no record.
    GameRoomData room;
    room.id = "room";
    auto seat = std::make_shared<PlayerData>();
    seat->uid = "a";
    seat->dynamic->position = {x, 0.0f, 2.5f};
    room.players.push_back(seat);
    room.ball->position = {1.0f, 0.0f, -x};
    return room;
}

// Poses travel apart from the records, as the numbers in poseDeltas, so the record part of a frame
// is made from the room without them.
json Rest(const GameRoomData& room) { return ToJson(*RoomPoses::WithoutPoses(room)); }

// A frame that stands alone: base keeps its default and the poses are complete instead of
// differences. Its one record holds a single change at the empty path, which replaces the whole
// room.
RoomFrame Whole(std::uint32_t tick, const GameRoomData& room) {
    RoomFrame f;
    f.tick = tick;
    f.poseDeltas = RoomPoses::Read(room);
    // A change is a list of a path and a value. The lists are spelled json::array because nlohmann
    // turns a braced list of pairs that start with strings into an object.
    f.records = {Pack(json::array({json::array({"", Rest(room)})}))};
    return f;
}

// Both rooms must have the same number of poses, since the subtraction indexes the older ones by
// the newer ones' count. The changes are sent as given and not worked out from the rooms: a
// difference outside the poses has to be passed in.
RoomFrame Delta(std::uint32_t tick, std::uint32_t base, const GameRoomData& from, const GameRoomData& to,
                json changes = json::array()) {
    RoomFrame f;
    f.tick = tick;
    f.base = base;
    f.poseDeltas = RoomPoses::Read(to);
    const auto before = RoomPoses::Read(from);
    for (std::size_t i = 0; i < f.poseDeltas.size(); ++i) f.poseDeltas[i] -= before[i];
    if (!changes.empty()) f.records = {Pack(changes)};
    return f;
}

// The body is encoded on its own first and then wrapped together with the frame's sub.
std::string Bytes(const RoomFrame& f) { return EncodeRoomFrame(f.sub, EncodeRoomFrameBody(f)); }

std::string Published(const GameRoomData& room) { return ToJsonText(*RoomPoses::Published(room)); }

// Wraps the number 1 in the given count of arrays: a depth of 2 gives [[1]].
json Nested(int depth) {
    json value = 1;
    for (int i = 0; i < depth; ++i) value = json::array({value});
    return value;
}

// Frames that come late, again, or from a base this device read: each brings the record to the
// server's, and one that was read already changes nothing.
TEST(RoomStreamReader, FramesFromAnyAcknowledgedBaseRebuildTheRecord) {
    const GameRoomData r1 = Room(1.0f), r2 = Room(2.25f), r3 = Room(-3.5f);
    RoomStreamReader reader;
    ASSERT_EQ(reader.Apply(Whole(1, r1)), "");
    EXPECT_EQ(ToJsonText(*reader.Read()), Published(r1));
    ASSERT_EQ(reader.Apply(Delta(2, 1, r1, r2, json::array({json::array({"ownerId", "a"})}))), "");
    // The expected room is patched by hand, because r2 has no owner and the change to ownerId came
    // only in the frame's record.
    GameRoomData owned = r2;
    owned.ownerId = "a";
    EXPECT_EQ(ToJsonText(*reader.Read()), Published(owned));
    // Built before the server heard of tick 2: it carries tick 2's change again.
    GameRoomData owned3 = r3;
    owned3.ownerId = "a";
    // The reader is at tick 2 by now, but this delta counts from tick 1. Its poses must be added
    // to those of tick 1; added to the current ones they would give a wrong position.
    ASSERT_EQ(reader.Apply(Delta(3, 1, r1, r3, json::array({json::array({"ownerId", "a"})}))), "");
    EXPECT_EQ(ToJsonText(*reader.Read()), Published(owned3));
    // Tick 2 comes a second time after tick 3. It is refused with a reason, stale() is set, and
    // neither the tick nor the record goes back.
    EXPECT_NE(reader.Apply(Delta(2, 1, r1, r2)), "");
    EXPECT_TRUE(reader.stale());
    EXPECT_EQ(reader.tick(), 3u);
    EXPECT_EQ(ToJsonText(*reader.Read()), Published(owned3));
}

// Whatever a hostile or broken stream sends is refused with its reason, and the record the device
// holds stays as it was.
TEST(RoomStreamReader, HostileFramesAreRefusedAndLeaveTheRecordAsItWas) {
    const GameRoomData r1 = Room(1.0f), r2 = Room(2.0f);
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
        const char* why;
    };
    // An otherwise valid delta around the record under test, so that a refusal comes from the
    // record's bytes and not from the rest of the frame.
    const auto withRecord = [&](std::string record) {
        RoomFrame f = Delta(2, 1, r1, r2);
        f.records = {std::move(record)};
        return Bytes(f);
    };
    const std::vector<Case> cases = {
        {"nothing", [] { return std::string(); }, "not a room frame"},
        {"JSON text", [] { return std::string(R"({"event":"value"})"); }, "not a room frame"},
        {"garbage", [] { return std::string("\xB1\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 12); }, "cut short"},
        {"huge", [] { return std::string(RoomFrame::kMaxBytes + 1, '\xB1'); }, "more than"},
        {"cut in its header", [&] { return Bytes(Delta(2, 1, r1, r2)).substr(0, 3); }, "cut short"},
        {"cut in its poses", [&] { return Bytes(Delta(2, 1, r1, r2)).substr(0, 9); }, "cut short"},
        {"bytes past its end", [&] { return Bytes(Delta(2, 1, r1, r2)) + "x"; }, "past its end"},
        {"a base not after tick 0", [] { return std::string("\xB1\x00\x02\x02\x00\x00\x00", 7); }, "at or before tick 0"},
        {"a pose count past the bytes", [] { return std::string("\xB1\x00\x02\x01\x00\xFF\x0F", 7); }, "pose count"},
        {"a record past the bytes", [&] {
             // The empty list packs to 1 byte and the padding makes the record 8 long. With the
             // last 3 bytes cut off, its stated length runs past the 5 that are left.
             const std::string bytes = withRecord(Pack(json::array()) + "padding");
             return bytes.substr(0, bytes.size() - 3);
         },
         "cut short in its records"},
        {"a record that is not MessagePack", [&] { return withRecord("\xC1"); }, "does not read"},
        {"a record nested past the limit", [&] { return withRecord(Pack(Nested(200))); }, "deeper"},
        {"a record that is not a list", [&] { return withRecord(Pack(json{{"a", 1}})); }, "not a list"},
        {"a change without a path", [&] { return withRecord(Pack(json::array({json::array({1, 2})}))); }, "path and a value"},
        {"a change at a bad path", [&] { return withRecord(Pack(json::array({json::array({"a//b", 1})}))); }, "change"},
        {"a change that leaves no room", [&] { return withRecord(Pack(json::array({json::array({"", 5})}))); }, "no room"},
        {"a base never read", [&] { return Bytes(Delta(9, 7, r1, r2)); }, "does not hold"},
        {"a whole frame without the room", [&] {
             RoomFrame f = Whole(2, r2);
             f.records.clear();
             return Bytes(f);
         },
         "whole room"},
        {"a pose past every grid", [&] {
             RoomFrame f = Delta(2, 1, r1, r2);
             // The largest 32-bit signed number, as a difference to a pose of tick 1. The frame
             // must be refused for its range instead of giving a wrapped position.
             f.poseDeltas[0] = 2147483647;
             return Bytes(f);
         },
         "range"},
    };
    for (const auto& c : cases) {
        // A new reader for every case, with tick 1 applied, so there is a base for the deltas and
        // a record that a refused frame could spoil.
        RoomStreamReader reader;
        ASSERT_EQ(reader.Apply(Whole(1, r1)), "");
        std::string why;
        const RoomFrame frame = DecodeRoomFrame(c.bytes(), why);
        // Some cases fail in the decoder and others only in the reader. The reader sees the frame
        // only if decoding gave no reason, and whichever refused it must name the expected cause.
        if (why.empty()) why = reader.Apply(frame);
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
        EXPECT_EQ(reader.tick(), 1u) << c.what;
        EXPECT_EQ(ToJsonText(*reader.Read()), Published(r1)) << c.what;
    }
}

// Poses that don't fit the seats the record holds make the record unreadable, not wrong: the
// device asks for it whole, and a whole frame sets it right.
TEST(RoomStreamReader, PosesThatDontFitTheSeatsAreAnErrorAndAWholeFrameRecovers) {
    const GameRoomData r1 = Room(1.0f);
    RoomStreamReader reader;
    RoomFrame f = Whole(1, r1);
    // With one pose missing Apply still accepts the frame. The poses are matched with the seats in
    // Read, which throws.
    f.poseDeltas.pop_back();
    ASSERT_EQ(reader.Apply(f), "");
    EXPECT_THROW(reader.Read(), std::runtime_error);
    // Reset drops what was read, and the whole frame at tick 5 then needs nothing from before it.
    reader.Reset();
    ASSERT_EQ(reader.Apply(Whole(5, r1)), "");
    EXPECT_EQ(ToJsonText(*reader.Read()), Published(r1));
}

// A bounded fuzz: valid frames with bytes flipped, cut or added never crash the decoder or the
// reader, and a refused one leaves the record as it was.
TEST(RoomStreamReader, MutatedFramesNeverCrashTheReader) {
    const GameRoomData r1 = Room(1.0f), r2 = Room(2.0f);
    const std::string valid = Bytes(Delta(2, 1, r1, r2, json::array({json::array({"players/0/ready", true})})));
    // The fixed seed gives the same mutations on every run, so a failure can be repeated.
    std::mt19937 random(7);
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string bytes = valid;
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) {
            // The position may equal the length, which allows inserting at the end and keeps the
            // modulo from being zero once a cut has emptied the string. Overwriting needs a byte
            // to be there, hence its own check.
            const auto at = random() % (bytes.size() + 1);
            switch (random() % 3) {
                case 0:
                    if (at < bytes.size()) bytes[at] = static_cast<char>(random());
                    break;
                case 1: bytes.resize(at); break;
                default: bytes.insert(at, 1, static_cast<char>(random())); break;
            }
        }
        RoomStreamReader reader;
        ASSERT_EQ(reader.Apply(Whole(1, r1)), "");
        std::string why;
        const RoomFrame frame = DecodeRoomFrame(bytes, why);
        if (why.empty()) why = reader.Apply(frame);
        // A mutated frame may still be valid, or have poses that don't fit, which shows only in
        // Read. A throw there counts as a refusal, but the tick is not checked because Apply has
        // already accepted the frame.
        if (why.empty()) {
            try {
                reader.Read();
            } catch (const std::exception&) {
                ++refused;
            }
            continue;
        }
        ++refused;
        EXPECT_EQ(reader.tick(), 1u) << why;
    }
    // A floor for the test itself: over a third of the 3000 mutations must be refused, or they
    // would hardly be testing the checks.
    EXPECT_GT(refused, 1000) << "the mutations reached past the decoder's checks";
}

}  // namespace
}  // namespace Velkor
