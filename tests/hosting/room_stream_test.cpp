#include "arbiter/network/room_stream_reader.h"
#include "core/json/json_form.h"
#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "scenes/hosting/room_host.h"
#include "server/rooms/room_stream_hub.h"
#include "server/rules/access_rules.h"
#include "store/tree/json_tree.h"
#include "tests/support/test_app.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::TempDir;

// The server's two forms of the rooms, as its core keeps them: the JSON tree and the streams.
struct BothForms : server::RoomWriter {
    json tree;
    server::RoomStreamHub streams;
    std::string lastText;  // the room's record as it stood when it was let go
    void WriteRoom(const DatabasePath& path, const json& value) override {
        const bool gone = value.is_null() && server::AccessRules::RoomOf(path)->text() == path.text();
        if (gone) lastText = Text(path);
        JsonTreeSet(tree, path, value);
        if (gone) streams.Closed(path.text());
    }
    std::string Text(const DatabasePath& room) const {
        const json* node = JsonTreeFind(tree, room);
        if (!node) return lastText;
        GameRoomData record;
        FromJson(*node, record);
        return ToJsonText(record);
    }
    void WriteRoomTick(const DatabasePath& room, std::vector<std::int32_t> poses,
                       const std::vector<std::pair<std::string, json>>& changes) override {
        streams.Tick(room.text(), std::move(poses), changes);
    }
};

// How a device follows the stream: every frame, or missing some, or leaving and coming back.
struct Device {
    const char* name;
    int joinsAtStep = 0;
    int dropsEvery = 0;     // every n-th frame is lost on the way
    int acksEvery = 1;      // acknowledges every n-th frame it reads
    int reconnectsAt = -1;  // a new connection and subscription at this step
    server::ConnectionId connection = 0;
    std::int64_t sub = 0;
    RoomStreamReader reader{};
    int frames = 0;
    int compared = 0;
    bool closed = false;
};

class RoomStreamTest : public ::testing::TestWithParam<GameMode> {
protected:
    RoomStreamTest() : host(Options(dir)) {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        host.Attach(forms);
    }
    static RoomHost::Options Options(const TempDir& dir) {
        engine::Resources::SetRoot(velkor::testing::ShippedSettings());
        RoomHost::Options o;
        o.workDir = dir.path() / "rooms";
        o.readyWait = std::chrono::milliseconds(0);  // the person's seat is flown by a computer at once
        return o;
    }

    TempDir dir;
    BothForms forms;
    RoomHost host;
};

// At every tick a device reads, its record is the server's byte for byte, from the first seat to
// the room's close: for a device there from the start, one that joins late, one that loses frames
// and acknowledges seldom, one that reconnects and one that never acknowledges (whole frames).
TEST_P(RoomStreamTest, EveryDeviceRebuildsTheServersRecordAtEveryTick) {
    const std::string room = host.JoinOrMake("person", "device", static_cast<int>(GetParam()), json::object()).path;
    std::vector<Device> devices = {
        {.name = "steady"},
        {.name = "late", .joinsAtStep = 400},
        {.name = "lossy", .dropsEvery = 3, .acksEvery = 4},
        {.name = "reconnecting", .reconnectsAt = 700},
        {.name = "silent", .acksEvery = 1 << 30},
    };
    server::ConnectionId nextConnection = 1;
    const auto subscribe = [&](Device& d) {
        d.connection = nextConnection++;
        d.sub = 7;
        d.reader.Reset();
        ASSERT_TRUE(forms.streams.Add(d.connection, d.sub, room, true));
    };
    std::string serverText;
    const auto send = [&](server::ConnectionId to, std::string bytes) {
        for (auto& d : devices) {
            if (d.connection != to) continue;
            ++d.frames;
            std::string why;
            const RoomFrame frame = DecodeRoomFrame(bytes, why);
            ASSERT_EQ(why, "") << d.name;
            // The last word is kept: a device that misses it gives the room up when the link goes.
            if (d.dropsEvery && d.frames % d.dropsEvery == 0 && !frame.closed()) return;
            ASSERT_EQ(d.reader.Apply(frame), "") << d.name << " at frame " << d.frames;
            if (d.reader.closed()) {
                d.closed = true;
                return;
            }
            if (d.frames % d.acksEvery == 0) {
                const std::string ack = EncodeRoomAck({static_cast<std::uint64_t>(d.sub), frame.tick});
                ASSERT_EQ(forms.streams.Acknowledge(d.connection, ack), "") << d.name;
            }
            ASSERT_EQ(ToJsonText(*d.reader.Read()), serverText) << d.name << " at tick " << frame.tick;
            ++d.compared;
        }
    };
    // Steps to the room's close, generous for the longest match; the close is asserted below.
    constexpr int kMaxSteps = 50 * 60 * 8;
    for (int step = 0; step < kMaxSteps && host.IsOpen(DatabasePath::Parse(room)); ++step) {
        for (auto& d : devices) {
            if (step == d.joinsAtStep) subscribe(d);
            if (step == d.reconnectsAt) {
                forms.streams.RemoveConnection(d.connection);
                subscribe(d);
            }
        }
        host.Step();
        serverText = forms.Text(DatabasePath::Parse(room));
        forms.streams.Flush(send);
        if (HasFatalFailure()) return;
    }
    ASSERT_FALSE(host.IsOpen(DatabasePath::Parse(room))) << "the match did not end within " << kMaxSteps << " steps";
    forms.streams.Flush(send);
    for (const auto& d : devices) {
        EXPECT_TRUE(d.closed) << d.name << " was not told the room closed";
        EXPECT_GT(d.compared, 100) << d.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RoomStreamTest,
                         ::testing::Values(GameMode::DodgeBall, GameMode::TeamSoccer, GameMode::LastManStanding),
                         [](const auto& info) { return engine::EnumToString(info.param); });

}  // namespace
}  // namespace Velkor
