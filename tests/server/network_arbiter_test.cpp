#include "arbiter/records/game_events.h"
#include "arbiter/records/player_input_events.h"
#include "engine/log/log.h"
#include "services/remote_cloud/server_link.h"
#include "tests/server/online_device.h"
#include "tests/server/server_process.h"
#include "tests/support/test_app.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <glm/glm.hpp>

#include <cmath>
#include <functional>

namespace Velkor {
namespace {

using velkor::testing::OnlineDevice;
using velkor::testing::ServerProcess;
using velkor::testing::TempDir;

// One device in an online room, with the arbiter's operations called by hand.
class NetworkArbiterTest : public ::testing::Test {
protected:
    NetworkArbiterTest() : server(dir.path() / "server", {"--room-steps-per-tick", "10"}), device(dir.path() / "d", server.url()) {}

    void SetUp() override {
        ASSERT_TRUE(device.started());
        device.StartMatch(GameMode::TeamSoccer);
        ASSERT_TRUE(RunUntil([&] { return device.arbiter() && device.arbiter()->LastUpdatedGameRoomData(); }));
    }
    // Frames in real time (the server answers in it) until `done` holds.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 5000) {
        for (int i = 0; i < maxFrames; ++i, ++frames) {
            {
                auto scope = device.Scope();
                if (done()) return true;
            }
            device.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    template <class T>
    T Await(engine::Task<T> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }

    TempDir dir;
    ServerProcess server;
    OnlineDevice device;
    int frames = 0;
};

TEST_F(NetworkArbiterTest, MatchmakingSeatsTheUserInARoomUnderTheModesPathKeyedByItsId) {
    auto scope = device.Scope();
    auto* arbiter = device.arbiter();
    const auto room = arbiter->LastUpdatedGameRoomData();
    EXPECT_EQ(GameArbiterNetwork::RoomsPath(GameMode::TeamSoccer), "game_rooms/v5/teamsoccer");
    EXPECT_EQ(arbiter->trackingGameRoomRef(), "game_rooms/v5/teamsoccer/" + room->id);
    ASSERT_FALSE(room->players.empty());
    EXPECT_EQ(room->players[0]->uid, device.userId());
    EXPECT_EQ(room->ownerId, device.userId());
    EXPECT_EQ(room->mode, GameMode::TeamSoccer);
}

// A seat operation for a uid with no seat is refused at once with its error line; a write the
// server refuses ends false with the operation's error line, and the room keeps what it had.
TEST_F(NetworkArbiterTest, RefusedWritesEndFalseWithTheirErrorLines) {
    engine::LogCapture log;
    GameArbiterNetwork* arbiter = nullptr;
    {
        auto scope = device.Scope();
        arbiter = device.arbiter();
        const std::string ref = arbiter->trackingGameRoomRef();
        EXPECT_FALSE(arbiter->SetPlayerDynamicData("nobody", std::make_shared<PlayerDataDynamic>()).Result());
        EXPECT_FALSE(arbiter->SetPlayerInputDirection("nobody", {1.0f, 0.0f}).Result());
        EXPECT_FALSE(arbiter->AddPlayerInputEvent("nobody", PlayerInputEventReady{}).Result());
        for (const char* op : {"SetPlayerDynamicData", "SetPlayerInputDirection", "AddPlayerInputEvent"})
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("[GameArbiter:") + op + "] invalid trackingGameRoomRef:" +
                                                                  ref + " or playerIndex:-1"))
                << op;
    }
    auto ball = std::make_shared<BallData>();
    ball->position = {9.0f, 0.0f, 9.0f};
    engine::Task<bool> ballWrite, eventWrite;
    {
        auto scope = device.Scope();
        ballWrite = arbiter->SetBallData(ball);
        eventWrite = arbiter->AddGameEvent(GameEventState{});
    }
    EXPECT_FALSE(Await(ballWrite));
    EXPECT_FALSE(Await(eventWrite));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameArbiter:SetBallData] denied"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameArbiter:AddGameEvent] denied"));
    ASSERT_TRUE(RunUntil([&] { return arbiter->rebuilds() > 3; }));
    auto scope = device.Scope();
    const auto room = arbiter->LastUpdatedGameRoomData();
    EXPECT_TRUE(!room->ball || room->ball->position != ball->position);
}

// Once the match is under way, CancelWaiting refuses and the room stays followed; the record was
// rebuilt no more often than there were frames.
TEST_F(NetworkArbiterTest, CancelWaitingUnderWayReturnsFalseAndKeepsTheRoom) {
    ASSERT_TRUE(RunUntil([&] {
        auto room = device.arbiter()->LastUpdatedGameRoomData();
        return room && room->state == GameState::Playing;
    }));
    auto scope = device.Scope();
    auto* arbiter = device.arbiter();
    const std::string ref = arbiter->trackingGameRoomRef();
    EXPECT_FALSE(arbiter->CancelWaiting().Result());
    EXPECT_EQ(arbiter->trackingGameRoomRef(), ref);
    EXPECT_NE(arbiter->LastUpdatedGameRoomData(), nullptr);
    EXPECT_GT(arbiter->rebuilds(), 1);
    EXPECT_LE(arbiter->rebuilds(), frames + 1);  // the first record comes with the seat
}

// The server restarting mid-match takes the room with it: the device goes back to the main menu
// with one message, still signed in to its account.
TEST_F(NetworkArbiterTest, TheServerRestartingMidMatchSendsTheDeviceToTheMenuWithOneMessage) {
    ASSERT_TRUE(RunUntil([&] {
        auto room = device.arbiter()->LastUpdatedGameRoomData();
        return room && room->state == GameState::Playing;
    }));
    std::string userId;
    {
        auto scope = device.Scope();
        userId = device.userId();
    }
    engine::LogCapture log;
    const auto port = server.port();
    ASSERT_EQ(server.Terminate(), 0);
    ServerProcess restarted(dir.path() / "server", {"--room-steps-per-tick", "10"}, port);
    // The menu scene itself is not part of this build: the load asked for is what counts.
    const auto inMenu = [&] { return log.Contains("[Bootstrap:LoadScene] trying to load NewMainMenu"); };
    ASSERT_TRUE(RunUntil(inMenu, 10000)) << [&] {
        std::string all;
        for (const auto& l : log.Lines()) all += l.text + "\n";
        return all;
    }();
    auto scope = device.Scope();
    EXPECT_TRUE(log.Contains(std::string("trying to load NewMainMenu, ") + GameArbiterNetwork::kRoomLostMessage));
    EXPECT_EQ(log.Count(std::string("[GameManager:Update] ") + GameArbiterNetwork::kRoomLostMessage), 1u);
    for (int i = 0; i < 20; ++i) device.Frame();
    EXPECT_EQ(log.Count("trying to load NewMainMenu"), 1u);
    EXPECT_EQ(device.userId(), userId);
    EXPECT_FALSE(log.Contains("[GameArbiter:Update] no server for")) << "the restarted server answered first";
}

// The person's ship, under way: the stick moves it on screen in the frame it is pushed, before any
// record could; let go, it settles where the server has it.
TEST_F(NetworkArbiterTest, TheOwnShipFliesFromTheStickAtOnceAndSettlesOnTheServersPosition) {
    PlayerView* own = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        auto* view = device.view();
        own = view ? view->userPlayerView : nullptr;
        return view && view->gameState() == GameState::Playing && own && own->playerState() == PlayerState::Idle &&
               own->CanMove() && own->flyingAhead();
    }));
    const auto serverAt = [&] { return device.arbiter()->GetPlayerData(own->uid)->dynamic->position; };
    glm::vec3 before;
    {
        auto scope = device.Scope();
        before = own->shownPosition();
        device.arbiter()->SetPlayerInputDirection(own->uid, {1.0f, 0.0f});
    }
    device.Frame();
    {
        auto scope = device.Scope();
        const float step = own->currentSpeed * engine::time().deltaTime;
        EXPECT_GE(own->shownPosition().x - before.x, 0.99f * step) << "moved in the same frame";
        device.arbiter()->SetPlayerInputDirection(own->uid, {0.0f, 0.0f});
    }
    EXPECT_TRUE(RunUntil([&] { return glm::distance(own->shownPosition(), serverAt()) < 0.01f; }, 2000))
        << "settles on the server's position";
}

// Every frame of play the others' ships and the ball are drawn on the line between two records the
// device received, and mostly not at the newest one: a moment behind it.
TEST_F(NetworkArbiterTest, OthersAndTheBallAreDrawnBetweenTwoRecordsReceived) {
    ASSERT_TRUE(RunUntil([&] {
        auto room = device.arbiter()->LastUpdatedGameRoomData();
        return room && room->state == GameState::Playing;
    }));
    const auto onSomeSegment = [](const RoomTimeline& timeline, const std::function<glm::vec3(const GameRoomData&)>& at,
                                  glm::vec3 drawn) {
        const auto& entries = timeline.entries();
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
            const glm::vec3 a = at(*entries[i].room), b = at(*entries[i + 1].room);
            const glm::vec3 ab = b - a;
            const float len2 = glm::dot(ab, ab);
            const float u = len2 > 0.0f ? glm::clamp(glm::dot(drawn - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            if (glm::distance(a + u * ab, drawn) < 1e-3f) return true;
        }
        return false;
    };
    // Counted over the frames whose moment to draw lies before the newest record: a loaded machine
    // may starve the server so that no newer record is there to be behind (then the newest is drawn).
    int behind = 0, checked = 0, due = 0;
    // Frames in real time, as a device runs them: the delay is device time, the records come in real time.
    auto next = std::chrono::steady_clock::now();
    for (int f = 0; f < 150; ++f) {
        device.Frame();
        next += std::chrono::milliseconds(20);
        std::this_thread::sleep_until(next);
        auto scope = device.Scope();
        auto* arbiter = device.arbiter();
        if (!arbiter || !arbiter->LastUpdatedGameRoomData()) break;
        const auto drawn = arbiter->DrawnGameRoomData();
        const auto newest = arbiter->LastUpdatedGameRoomData();
        for (std::size_t k = 0; k < drawn->players.size(); ++k) {
            const std::string uid = drawn->players[k]->uid;
            if (uid == device.userId()) continue;
            const auto seatAt = [&](const GameRoomData& room) {
                for (const auto& p : room.players)
                    if (p->uid == uid) return p->dynamic->position;
                return glm::vec3(NAN);
            };
            const glm::vec3 at = drawn->players[k]->dynamic->position;
            EXPECT_TRUE(onSomeSegment(arbiter->timeline(), seatAt, at)) << uid << " at frame " << f;
            ++checked;
            if (arbiter->timeline().newestStamp() <= GameArbiterNetwork::DrawTime(RoomTimeline::kDelaySeconds)) continue;
            ++due;
            if (at != seatAt(*newest)) ++behind;
        }
        EXPECT_TRUE(onSomeSegment(
            arbiter->timeline(), [](const GameRoomData& r) { return r.ball->position; }, drawn->ball->position))
            << "the ball at frame " << f;
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(due, 20) << "frames with a newer record than their moment to draw";
    EXPECT_GT(behind, due / 2) << "drawn a moment behind the newest record";
}

std::int64_t PlayCount(const nlohmann::json& profile) {
    if (!profile.is_object() || !profile.contains("stats")) return 0;
    return profile["stats"]["teamSoccerStats"].value("playCount", std::int64_t{0});
}

// A server that stops for good mid-match: after a few seconds without it the device gives the room
// up, back to the main menu with one message; the account and profile come through untouched once
// a server is there again.
TEST_F(NetworkArbiterTest, AServerGoneForGoodMidMatchSendsTheDeviceToTheMenuWithOneMessage) {
    ASSERT_TRUE(RunUntil([&] {
        auto room = device.arbiter()->LastUpdatedGameRoomData();
        return room && room->state == GameState::Playing;
    }));
    std::string userId;
    std::int64_t played = 0;
    {
        auto scope = device.Scope();
        userId = device.userId();
        played = PlayCount(device.StoredProfile());
    }
    engine::LogCapture log;
    const auto port = server.port();
    ASSERT_EQ(server.Terminate(), 0);
    const auto inMenu = [&] { return log.Contains("[Bootstrap:LoadScene] trying to load NewMainMenu"); };
    ASSERT_TRUE(RunUntil(inMenu, 20000));
    EXPECT_TRUE(log.Contains("[GameArbiter:Update] no server for"));
    EXPECT_TRUE(log.Contains(std::string("trying to load NewMainMenu, ") + GameArbiterNetwork::kRoomLostMessage));
    EXPECT_EQ(log.Count(std::string("[GameManager:Update] ") + GameArbiterNetwork::kRoomLostMessage), 1u);

    ServerProcess again(dir.path() / "server", {"--room-steps-per-tick", "10"}, port);
    const auto linked = [&] {
        auto* cloud = FirebaseManager::Instance();
        auto* link = cloud ? dynamic_cast<const ServerLink*>(cloud->database) : nullptr;
        return link && link->SecondsWithoutServer() == 0.0;
    };
    ASSERT_TRUE(RunUntil(linked, 20000));
    auto scope = device.Scope();
    EXPECT_EQ(log.Count("trying to load NewMainMenu"), 1u);
    EXPECT_EQ(device.userId(), userId);
    EXPECT_EQ(PlayCount(device.StoredProfile()), played) << "a match given up counts nowhere";
}

}  // namespace
}  // namespace Velkor
