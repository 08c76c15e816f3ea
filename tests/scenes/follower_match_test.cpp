/*
 * Plays one fixed-seed soccer match in an authority application and mirrors its room record into a
 * second application, frame by frame. On each pass the simulator steps, the room goes over as JSON
 * text, the follower ticks, and its events, state and poses are compared with the authority's.
 * Instance() answers for the application whose Scope is open, so the right scope has to be open
 * before a singleton is read.
 */
#include "arbiter/game_arbiter.h"
#include "arbiter/records/game_events.h"
#include "core/json/json_form.h"
#include "engine/io/resources.h"
#include "engine/scene/game_object.h"
#include "match/context/solo_match_context.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "rules/modes/game_mode_manager.h"
#include "scenes/runtime/game_runtime.h"
#include "scenes/runtime/next_match_context.h"
#include "scenes/sim/match_simulator.h"
#include "tests/support/started_runtime.h"
#include "tests/support/test_app.h"

#include <memory>
#include <string>

namespace Velkor {
namespace {

using velkor::testing::TempDir;

// The follower's side of a room another side runs: it is sent the whole room as text whenever it
// changed, as a database sends its subscribers, and must never write into it.
class MirroredArbiter : public GameArbiter {
public:
    // Counts the commands that would have changed the room; a follower that runs no rules leaves
    // it at zero.
    int writes = 0;

    // Going through text gives the follower records of its own, so it shares no object with the
    // authority. The null check keeps a room that did not parse from completing the search in
    // FindWaitingGameRoom.
    void Receive(const std::string& roomJson) {
        lastUpdatedGameRoomData = ParseRecord<GameRoomData>(roomJson);
        if (lastUpdatedGameRoomData) found_.SetResult(lastUpdatedGameRoomData);
    }

    // The mode is ignored: the search completes when Receive delivers a room, so the follower
    // waits for the authority's room.
    engine::Task<std::shared_ptr<GameRoomData>> FindWaitingGameRoom(GameMode) override { return found_.GetTask(); }
    engine::Task<bool> SetGameRoomPlayers(Players) override { return Write(); }
    engine::Task<bool> CancelWaiting() override { return Write(); }
    engine::Task<bool> ExitGameRoom() override { return Write(); }
    engine::Task<bool> SetPlayerInputDirection(std::string, glm::vec2) override { return Write(); }
    engine::Task<bool> SetBallData(std::shared_ptr<BallData>) override { return Write(); }
    engine::Task<bool> SetPlayerDynamicData(std::string, std::shared_ptr<PlayerDataDynamic>) override { return Write(); }
    engine::Task<bool> AddPlayerInputEventData(std::string, PlayerInputEventType, std::string) override { return Write(); }
    engine::Task<bool> AddGameEventData(GameEventType, std::string) override { return Write(); }

protected:
    engine::Task<bool> OnInitializeAsync() override { co_return true; }
    engine::Task<bool> OnTerminate() override { co_return true; }

private:
    // The write commands all end here, where the call is counted and answered with false, so a
    // stray write shows up in the count and changes nothing.
    engine::Task<bool> Write() {
        ++writes;
        return engine::FromResult(false);
    }
    engine::CompletionSource<std::shared_ptr<GameRoomData>> found_;
};

std::unique_ptr<GameRuntime> StartedRuntime(const TempDir& dir) { return velkor::testing::StartedRuntime(dir.path(), "simulated-pilot"); }

// A match scene built as a follower, beside the authority over the same room: it shows the same
// pilots where the authority has them and the same events in the same order, and runs no rule of
// its own (no pilots, ball or computer players, nothing written).
TEST(FollowerMatch, FollowsTheAuthoritysRoomAndRunsNoRules) {
    engine::Resources::SetRoot(velkor::testing::ShippedSettings());
    // Declared before the runtimes, so the directories outlive them; one each keeps their saved
    // data apart.
    TempDir authorityDir, followerDir;
    auto authority = StartedRuntime(authorityDir);
    SimulationOptions options;
    options.mode = GameMode::TeamSoccer;
    options.seed = 7;
    MatchSimulator simulator(*authority, options);

    auto follower = StartedRuntime(followerDir);
    // Filled in by the arbiter factory while the scene loads; the host object owns the component.
    MirroredArbiter* mirror = nullptr;
    GameManager* followed = nullptr;
    {
        // Without this scope the mode, the match context and the scene would not go to the
        // follower's application.
        engine::Application::Scope scope(follower->app());
        GameModeManager::Instance()->SetCurrentMode(GameMode::TeamSoccer);
        MatchContext context;
        context.authority = false;  // a watcher: no seat of its own
        context.arbiterFactory = [&mirror](engine::GameObject& host) -> GameArbiter* {
            return mirror = host.AddComponent<MirroredArbiter>();
        };
        // The context has to be in place before the load, since the scene is built from it.
        SetNextMatchContext(std::move(context));
        ASSERT_TRUE(follower->app().scenes().LoadSceneNow("TeamSoccer"));
        followed = GameManager::Instance();
        ASSERT_NE(followed, nullptr);
        EXPECT_FALSE(followed->IsAuthority());
    }

    simulator.Begin(1);
    GameManager* runner = nullptr;
    int posesCompared = 0, statesSeen = 0;
    GameState lastPosted = GameState::None;
    // The body still runs after the step that returns false, so the final room is compared as
    // well.
    for (bool on = true; on;) {
        on = simulator.Step();
        std::shared_ptr<GameRoomData> room;
        {
            engine::Application::Scope scope(authority->app());
            runner = GameManager::Instance();
            room = GameArbiter::Instance() ? GameArbiter::Instance()->LastUpdatedGameRoomData() : nullptr;
            if (room && mirror) mirror->Receive(ToJsonText(*room));
        }
        // The tick comes after Receive, so the follower has had a frame to apply the room before
        // the comparison.
        follower->app().Tick(MatchSimulator::kFrameTime);
        if (!room || !followed->following()) continue;

        engine::Application::Scope scope(authority->app());
        const RoomFollower& seen = followed->follower();
        ASSERT_EQ(seen.events().size(), room->gameEvents.size());
        // Later events overwrite earlier ones, leaving the newest posted state. The follower is
        // held to that state, as the room's text is its only source.
        for (const auto& e : room->gameEvents)
            if (e->type == GameEventType::State) lastPosted = e->Parse<GameEventState>()->state;
        if (lastPosted != GameState::None) {
            EXPECT_EQ(followed->gameState(), lastPosted);
            ++statesSeen;
        }
        // Poses are compared only during play; the event and state checks above also cover the
        // other phases.
        if (runner->gameState() != GameState::Playing) continue;
        for (Player* p : runner->players) {
            auto pose = seen.poses().find(p->uid);
            ASSERT_NE(pose, seen.poses().end()) << p->uid;
            // The state must match exactly, while positions get a small tolerance because they are
            // compared as floats after a trip through text.
            EXPECT_EQ(pose->second.playerState, p->playerState()) << p->uid;
            const glm::vec3 at = p->bodyTransform().position();
            EXPECT_NEAR(pose->second.position.x, at.x, 1e-4f) << p->uid;
            EXPECT_NEAR(pose->second.position.z, at.z, 1e-4f) << p->uid;
            ++posesCompared;
        }
    }
    // These floors stop the test from passing with hardly anything compared: with six pilots, more
    // than 1000 poses takes at least 167 frames of play.
    EXPECT_GT(posesCompared, 1000);
    EXPECT_GT(statesSeen, 100);

    // The same events, in the same order, byte for byte.
    std::shared_ptr<GameRoomData> room;
    {
        engine::Application::Scope scope(authority->app());
        room = GameArbiter::Instance()->LastUpdatedGameRoomData();
        const RoomFollower& seen = followed->follower();
        ASSERT_EQ(seen.events().size(), room->gameEvents.size());
        for (std::size_t i = 0; i < room->gameEvents.size(); ++i) {
            EXPECT_EQ(seen.events()[i]->type, room->gameEvents[i]->type) << i;
            EXPECT_EQ(seen.events()[i]->json, room->gameEvents[i]->json) << i;
        }
        simulator.End();
    }

    engine::Application::Scope scope(follower->app());
    EXPECT_EQ(mirror->writes, 0);
    EXPECT_TRUE(followed->players.empty());
    EXPECT_EQ(followed->ball, nullptr);
    EXPECT_TRUE(followed->aiPlayers.empty());
    EXPECT_TRUE(followed->localSeatUid().empty());
}

}  // namespace
}  // namespace Velkor
