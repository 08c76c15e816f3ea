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

// A room host in the test's process, its rooms' files in a directory of the test's.
class RoomHostTest : public ::testing::Test {
protected:
    RoomHostTest() : host(Options(dir)) {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        host.Attach(writer);
    }
    static RoomHost::Options Options(const TempDir& dir) {
        engine::Resources::SetRoot(velkor::testing::ShippedSettings());
        RoomHost::Options o;
        o.workDir = dir.path() / "rooms";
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
TEST_F(RoomHostTest, TheWritesRebuildTheMatchsOwnRecord) {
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
TEST_F(RoomHostTest, AskingForARoomDuringOnesMatchGivesTheSeatAlreadyHeld) {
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
TEST_F(RoomHostTest, AStepThatThrowsClosesOnlyItsRoom) {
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

}  // namespace
}  // namespace Velkor
