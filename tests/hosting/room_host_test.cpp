#include "scenes/hosting/room_host.h"

#include "arbiter/game_arbiter.h"
#include "arbiter/network/room_poses.h"
#include "core/json/json_form.h"
#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "match/game_manager.h"
#include "server/rules/access_rules.h"
#include "store/tree/json_tree.h"
#include "tests/support/test_app.h"

#include <nlohmann/json.hpp>

#include <map>
#include <ranges>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velkor {
namespace {

using nlohmann::json;
using velkor::testing::TempDir;

// What the host published, room by room: how many writes, which rooms it let go, and each room's
// node as a device following it builds it from the writes.
struct RecordingWriter : server::RoomWriter {
    std::map<std::string, int> writes;
    std::vector<std::string> removed;
    json tree;
    void WriteRoom(const DatabasePath& path, const json& value) override {
        const auto room = server::AccessRules::RoomOf(path);
        ASSERT_TRUE(room.has_value()) << path.text();
        ++writes[room->text()];
        if (value.is_null() && room->text() == path.text()) removed.push_back(path.text());
        JsonTreeSet(tree, path, value);
    }
};

// Breaks the match it is put into at its next frame.
class Thrower : public engine::Component {
public:
    void Update() override { throw std::runtime_error("a fault in the match"); }
};

// A room host in the test's process, its rooms' files in a directory of the test's, its rooms
// stepped on the calling thread (1) or on threads of their own.
class RoomHostTest : public ::testing::TestWithParam<std::size_t> {
protected:
    RoomHostTest() : host(Options(dir, GetParam())) {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        host.Attach(writer);
    }
    static RoomHost::Options Options(const TempDir& dir, std::size_t threads) {
        engine::Resources::SetRoot(velkor::testing::ShippedSettings());
        RoomHost::Options o;
        o.workDir = dir.path() / "rooms";
        o.threads = threads;
        return o;
    }

    GameState StateOf(const std::string& room) {
        engine::Application* app = host.application(DatabasePath::Parse(room));
        if (!app) return GameState::None;
        engine::Application::Scope scope(*app);
        return GameManager::Instance() ? GameManager::Instance()->gameState() : GameState::None;
    }
    void StepUntil(const std::string& room, GameState state) {
        for (int i = 0; i < 3000 && StateOf(room) < state; ++i) host.Step();
        ASSERT_GE(StateOf(room), state) << room;
    }
    // The person's room, its seats filled by computers and its match in play.
    std::string Play(const std::string& user, GameMode mode) {
        const std::string room = host.JoinOrMake(user, "device", static_cast<int>(mode), json::object()).path;
        StepUntil(room, GameState::Ready);
        for (int s = 0; s < 6; ++s)
            host.Input(user, DatabasePath::Parse(room + "/players/" + std::to_string(s) + "/inputEvents/0"),
                       {{"type", 2}, {"json", "{\"type\":2}"}});
        StepUntil(room, GameState::Playing);
        return room;
    }

    TempDir dir;
    RecordingWriter writer;
    RoomHost host;
};

// Followed from the host's writes alone, a room reads as the match's own record with its poses on
// their grids: from the first seat through the seats' new order at Ready, the match's events and
// every seat's input.
TEST_P(RoomHostTest, TheWritesRebuildTheMatchsOwnRecord) {
    const auto record = [&](const std::string& room) {
        engine::Application::Scope scope(*host.application(DatabasePath::Parse(room)));
        auto* arbiter = GameArbiter::Instance();
        return arbiter && arbiter->LastUpdatedGameRoomData() ? ToJson(*RoomPoses::Published(*arbiter->LastUpdatedGameRoomData()))
                                                             : json();
    };
    const auto followed = [&](const std::string& room) {
        const json* node = JsonTreeFind(writer.tree, DatabasePath::Parse(room));
        GameRoomData rebuilt;
        if (node) FromJson(*node, rebuilt);
        return ToJson(rebuilt);
    };
    const std::string room = host.JoinOrMake("person", "device", static_cast<int>(GameMode::TeamSoccer), json::object()).path;
    for (int i = 0; i < 50 && !record(room).is_object(); ++i) host.Step();
    ASSERT_TRUE(record(room).is_object());
    EXPECT_EQ(followed(room), record(room)) << "the first seat";
    const std::string second = host.JoinOrMake("other", "device", static_cast<int>(GameMode::TeamSoccer), json::object()).path;
    ASSERT_EQ(second, room);
    EXPECT_EQ(followed(room), record(room)) << "the second seat";
    // An early input event, then a seat that goes again: the seat list shrinks under it.
    ASSERT_EQ(host.Input("other", DatabasePath::Parse(room + "/players/1/inputEvents/0"), {{"type", 0}, {"json", "{\"capture\":true}"}}), "");
    ASSERT_EQ(host.JoinOrMake("third", "device", static_cast<int>(GameMode::TeamSoccer), json::object()).path, room);
    host.Step();
    ASSERT_TRUE(host.Leave("third", DatabasePath::Parse(room)));
    host.Step();
    EXPECT_EQ(followed(room), record(room)) << "a seat left";
    ASSERT_EQ(record(room)["players"][1]["inputEvents"].size(), 1u);
    StepUntil(room, GameState::Ready);
    EXPECT_EQ(followed(room), record(room)) << "the seats in their order at Ready";
    for (const auto& [user, next] : {std::pair{"person", 0}, std::pair{"other", 1}})
        for (int s = 0; s < 6; ++s)
            host.Input(user, DatabasePath::Parse(room + "/players/" + std::to_string(s) + "/inputEvents/" + std::to_string(next)),
                       {{"type", 2}, {"json", "{\"type\":2}"}});
    StepUntil(room, GameState::Playing);
    for (int i = 0; i < 500; ++i) host.Step();
    const json now = record(room);
    ASSERT_GT(now["gameEvents"].size(), 3u);
    std::size_t inputs = 0;
    for (const auto& seat : now["players"]) inputs += seat["inputEvents"].size();
    EXPECT_GT(inputs, 6u) << "the computer seats captured and shot";
    EXPECT_EQ(followed(room), now) << "ten seconds into the match";
}

// Asking for a room again while one's match is under way (a device that restarted, a second
// device of the account) lands in the seat already held, whatever mode is asked for.
TEST_P(RoomHostTest, AskingForARoomDuringOnesMatchGivesTheSeatAlreadyHeld) {
    const struct {
        const char* what;
        GameMode asked;
    } cases[] = {{"the same mode", GameMode::TeamSoccer}, {"another mode", GameMode::DodgeBall}};
    const std::string room = Play("person", GameMode::TeamSoccer);
    for (const auto& c : cases) {
        const auto seat = host.JoinOrMake("person", "device", static_cast<int>(c.asked), json{{"displayName", "again"}});
        EXPECT_EQ(seat.path, room) << c.what;
        EXPECT_EQ(host.roomCount(), 1u) << c.what;
        int held = 0;
        for (const auto& s : seat.room["players"]) held += s.value("uid", "") == "person";
        EXPECT_EQ(held, 1) << c.what;
    }
}

// A match that throws takes only its own room with it: the room goes as a finished one does, the
// fault is one error line, and the other rooms play on.
TEST_P(RoomHostTest, AStepThatThrowsClosesOnlyItsRoom) {
    const std::string broken = Play("one", GameMode::TeamSoccer);
    const std::string other = Play("two", GameMode::DodgeBall);
    ASSERT_NE(broken, other);
    {
        engine::Application::Scope scope(*host.application(DatabasePath::Parse(broken)));
        engine::GameObject::Create("fault")->AddComponent<Thrower>();
    }
    engine::LogCapture log;
    const int before = writer.writes[other];
    for (int i = 0; i < 10; ++i) host.Step();

    EXPECT_EQ(writer.removed, std::vector<std::string>{broken});
    EXPECT_EQ(host.application(DatabasePath::Parse(broken)), nullptr);
    EXPECT_EQ(host.roomCount(), 1u);
    EXPECT_EQ(log.Count("[RoomHost:Step]"), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a fault in the match"));
    EXPECT_EQ(host.Input("one", DatabasePath::Parse(broken + "/players/0/inputStream"), {{"direction", {{"x", 1}, {"y", 0}}}}),
              "there is no such room");
    EXPECT_EQ(StateOf(other), GameState::Playing);
    EXPECT_GT(writer.writes[other], before) << "the other room still publishes";
}

// A room let go between steps (its one person left mid-match) goes alone: the rooms its thread
// steps besides it play on and publish.
TEST_P(RoomHostTest, ARoomLetGoBetweenStepsLeavesTheOthersOnItsThreadPlaying) {
    // With three threads the first and the fourth room share one.
    const std::vector<std::string> rooms = {Play("a", GameMode::TeamSoccer), Play("b", GameMode::DodgeBall),
                                            Play("c", GameMode::LastManStanding), Play("d", GameMode::TeamSoccer)};
    ASSERT_TRUE(host.Leave("a", DatabasePath::Parse(rooms[0])));
    std::map<std::string, int> before = writer.writes;
    for (int i = 0; i < 10; ++i) host.Step();
    EXPECT_EQ(writer.removed, std::vector<std::string>{rooms[0]});
    EXPECT_EQ(host.roomCount(), 3u);
    for (std::size_t r = 1; r < rooms.size(); ++r) {
        EXPECT_EQ(StateOf(rooms[r]), GameState::Playing) << r;
        EXPECT_GT(writer.writes[rooms[r]], before[rooms[r]]) << r;
    }
}

// Devices asking for rooms between steps, while the rooms' matches move on on their threads: every
// account holds one seat, asking again gives it back, and no room takes more than its seats.
TEST_P(RoomHostTest, JoinsBetweenStepsNeverOverFillARoom) {
    constexpr int kPeople = 40;
    std::map<std::string, std::string> roomOf;
    for (int i = 0; i < kPeople; ++i) {
        const std::string user = "person-" + std::to_string(i);
        roomOf[user] = host.JoinOrMake(user, "device-" + std::to_string(i % 5), static_cast<int>(GameMode::TeamSoccer), json::object()).path;
        if (i % 3 == 0) host.Step();
        if (i % 4 == 0) {
            const std::string again = "person-" + std::to_string(i / 2);
            EXPECT_EQ(host.JoinOrMake(again, "device", static_cast<int>(GameMode::TeamSoccer), json::object()).path, roomOf[again]) << again;
        }
    }
    std::map<std::string, int> seatsOf;
    for (const auto& room : std::set<std::string>(std::views::values(roomOf).begin(), std::views::values(roomOf).end())) {
        const json record = host.RoomValue(DatabasePath::Parse(room));
        ASSERT_TRUE(record.is_object()) << room;
        EXPECT_LE(record["players"].size(), 6u) << room;
        for (const auto& seat : record["players"]) ++seatsOf[seat.value("uid", "")];
    }
    for (const auto& [user, room] : roomOf) EXPECT_EQ(seatsOf[user], 1) << user << " in " << room;
}

INSTANTIATE_TEST_SUITE_P(Threads, RoomHostTest, ::testing::Values(1, 3),
                         [](const auto& info) { return info.param == 1 ? "OnTheCallersThread" : "OnThreeThreads"; });

// What one host published of each room, in the order the rooms opened, with the rooms' own keys
// (made from the clock) put aside.
struct TickLog : server::RoomWriter {
    std::vector<std::string> order;
    std::map<std::string, std::string> published;
    std::string& Of(const std::string& room) {
        if (!published.contains(room)) order.push_back(room);
        return published[room];
    }
    void WriteRoom(const DatabasePath& path, const json& value) override {
        const auto room = server::AccessRules::RoomOf(path);
        Of(room->text()) += path.text().substr(room->text().size()) + "=" + value.dump() + "\n";
    }
    void WriteRoomTick(const DatabasePath& room, std::vector<std::int32_t> poses,
                       const std::vector<std::pair<std::string, json>>& changes) override {
        std::string& log = Of(room.text());
        for (const auto p : poses) log += std::to_string(p) + ",";
        for (const auto& [below, value] : changes) log += below + "=" + value.dump() + ";";
        log += "\n";
    }
    std::vector<std::string> InOrder() const {
        std::vector<std::string> logs;
        for (const auto& room : order) {
            std::string log = published.at(room);
            const std::string key = room.substr(room.rfind('/') + 1);
            for (std::size_t at; (at = log.find(key)) != std::string::npos;) log.replace(at, key.size(), "KEY");
            logs.push_back(std::move(log));
        }
        return logs;
    }
};

// The matches don't depend on the thread that steps them: the same rooms on one thread and spread
// over three publish the same writes, step by step, for half a minute of play.
TEST(RoomHostThreads, RoomsOnSeveralThreadsPublishWhatTheyDoOnOne) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    const auto run = [](std::size_t threads, std::vector<std::size_t>* spread) {
        TempDir dir;
        RoomHost::Options o;
        o.workDir = dir.path() / "rooms";
        o.threads = threads;
        o.seed = 11;
        o.readyWait = std::chrono::milliseconds(0);
        RoomHost host(o);
        TickLog log;
        host.Attach(log);
        int n = 0;
        for (const GameMode mode : {GameMode::TeamSoccer, GameMode::DodgeBall, GameMode::LastManStanding, GameMode::TeamSoccer,
                                    GameMode::DodgeBall, GameMode::LastManStanding}) {
            host.JoinOrMake("person-" + std::to_string(n++), "device", static_cast<int>(mode), json::object());
            // Under way before the next opens, so each person has a room of their own.
            for (int i = 0; i < 40; ++i) host.Step();
        }
        if (spread)
            for (const auto& t : host.stepThreads()) spread->push_back(t.rooms);
        for (int i = 0; i < 1500; ++i) host.Step();
        return log.InOrder();
    };
    std::vector<std::size_t> spread;
    const auto one = run(1, nullptr), three = run(3, &spread);
    EXPECT_EQ(spread, (std::vector<std::size_t>{2, 2, 2}));
    ASSERT_EQ(one.size(), 6u);
    ASSERT_EQ(three.size(), one.size());
    for (std::size_t r = 0; r < one.size(); ++r) {
        EXPECT_GT(one[r].size(), 10000u) << r;
        EXPECT_TRUE(one[r] == three[r]) << "room " << r << " played differently on its own thread";
    }
}

}  // namespace
}  // namespace Velkor
