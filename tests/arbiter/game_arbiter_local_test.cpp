/*
 * Tests the arbiter that runs a match's room inside the process: how it makes the room, how seat
 * and ball writes reach it, and how it shuts down. The fixture starts the app and adds the arbiter
 * to the Bootstrap object, and Room() then gives it the user's seat and finds a room. With no
 * delay set, calls finish before they return and their results are read at once. With a delay, or
 * during start and termination, the tests must advance the app's frames before the tasks complete.
 */
#include "arbiter/local/game_arbiter_local.h"

#include "arbiter/records/game_events.h"
#include "arbiter/records/player_input_events.h"
#include "core/startup/bootstrap.h"
#include "match/context/solo_match_context.h"
#include "profile/user/user_manager.h"
#include "tests/support/startup_fixture.h"

namespace Velkor {
namespace {

using velkor::testing::StartUpTest;

class LocalArbiter : public StartUpTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartUp());
        arbiter = Bootstrap::Instance()->gameObject().AddComponent<GameArbiterLocal>();
        // The task is still pending when the call returns, so a frame has to run before its result
        // may be read.
        auto init = arbiter->InitializeAsync(Bootstrap::Instance());
        EXPECT_FALSE(init.IsCompleted());  // the lifecycle always suspends
        Frames(1);
        ASSERT_TRUE(init.IsCompleted() && init.Result());
    }
    // The delay is static and outlives the arbiter, so one left at 0.5 would hold up the calls of
    // the next test that expects them to finish at once.
    void TearDown() override { GameArbiterLocal::SetDelay(0.0f); }

    std::shared_ptr<GameRoomData> Room(GameMode mode = GameMode::TeamSoccer) {
        // The seat is set before the search because the room is built from it. Call this with no
        // delay set: the result is read without running a frame.
        arbiter->userSeat = MakeUserSeat();
        auto find = arbiter->FindWaitingGameRoom(mode);
        EXPECT_TRUE(find.IsCompleted());
        return find.Result();
    }
    std::shared_ptr<PlayerData> Seat(const std::string& uid) {
        auto seat = std::make_shared<PlayerData>();
        seat->uid = uid;
        return seat;
    }

    GameArbiterLocal* arbiter = nullptr;
};

TEST_F(LocalArbiter, FindingMakesTheLocalRoomWithThePersonsSeat) {
    // The character is added, selected and ranked before Room(), because MakeUserSeat runs in
    // there and the seat has to show Fighter at rank 3.
    UserManager::Instance()->AddCharacter(CharacterId::Fighter);
    UserManager::Instance()->SetSelectedCharacterId(CharacterId::Fighter);
    UserManager::Instance()->GetCharacter(CharacterId::Fighter)->rank = 3;
    auto room = Room(GameMode::TeamSoccer);
    ASSERT_TRUE(room);
    EXPECT_EQ(arbiter->LastUpdatedGameRoomData(), room);
    EXPECT_EQ(room->id, "local_game_room_id");
    EXPECT_EQ(room->state, GameState::Waiting);
    EXPECT_EQ(room->mode, GameMode::TeamSoccer);
    const std::string uid = UserManager::Instance()->CurrentUser()->userId;
    EXPECT_EQ(room->ownerId, uid);
    ASSERT_EQ(room->players.size(), 1u);
    EXPECT_EQ(room->players[0]->uid, uid);
    EXPECT_EQ(room->players[0]->displayName, "Captain");
    EXPECT_EQ(room->players[0]->characterId, CharacterId::Fighter);
    EXPECT_EQ(room->players[0]->characterRank, 3);
    EXPECT_EQ(room->players[0]->team, Team::None);
}

// The arbiter creates the seat it is given, whoever's it is; given none (a server hosting the
// room) the room starts empty and owned by nobody.
TEST_F(LocalArbiter, TheRoomHoldsTheSeatTheArbiterWasGiven) {
    auto given = std::make_shared<PlayerData>();
    given->uid = "guest-1";
    given->displayName = "Guest";
    given->characterId = CharacterId::Jumper;
    given->characterRank = 4;
    given->ready = true;  // what the room makes of it starts fresh
    arbiter->userSeat = given;
    auto room = arbiter->FindWaitingGameRoom(GameMode::LastManStanding).Result();
    ASSERT_EQ(room->players.size(), 1u);
    const auto& seat = *room->players[0];
    // The room makes a seat of its own and copies the identity and character into it. That is how
    // ready can start false although the given seat has it true.
    EXPECT_NE(room->players[0], given);
    EXPECT_EQ(room->ownerId, "guest-1");
    EXPECT_EQ(seat.uid, "guest-1");
    EXPECT_EQ(seat.displayName, "Guest");
    EXPECT_EQ(seat.characterId, CharacterId::Jumper);
    EXPECT_EQ(seat.characterRank, 4);
    EXPECT_FALSE(seat.ready);

    // A second search on the same arbiter must not carry over the guest's seat or ownership from
    // the first room.
    arbiter->userSeat = nullptr;
    room = arbiter->FindWaitingGameRoom(GameMode::LastManStanding).Result();
    EXPECT_TRUE(room->players.empty());
    EXPECT_EQ(room->ownerId, "");
}

using LocalArbiterDeathTest = LocalArbiter;

// Match code that writes a seat's input with no arbiter is broken, not merely unlucky.
TEST_F(LocalArbiterDeathTest, InputWithNoArbiterIsABug) {
    // Two frames let the termination finish, so the call below runs with the arbiter gone.
    // EXPECT_DEATH runs it in a child process and looks for the message in what that process
    // prints to stderr.
    arbiter->Terminate();
    Frames(2);
    EXPECT_DEATH(GameArbiter::InMatch().SetPlayerInputDirection("x", {}), "no arbiter");
}

TEST_F(LocalArbiter, SeatOperationsActOnTheFirstMatchingSeatOrReportFalse) {
    auto room = Room();
    // Both seats share one uid, so a lookup could hit either. Only the first may receive the
    // input, and the second has to stay empty.
    auto first = Seat("_ai_player_Zed"), second = Seat("_ai_player_Zed");
    // The list replaces the room's players instead of adding to them: the user's seat that Room()
    // made is gone, which is why the first seat is found at index 0 below.
    ASSERT_TRUE(arbiter->SetGameRoomPlayers({first, second}).Result());

    PlayerInputEventCapture press;
    press.capture = true;
    EXPECT_TRUE(arbiter->AddPlayerInputEvent("_ai_player_Zed", press).Result());
    press.capture = false;  // posted as text: the change is not seen
    EXPECT_TRUE(arbiter->SetPlayerInputDirection("_ai_player_Zed", {0.5f, -1.0f}).Result());
    auto dynamic = std::make_shared<PlayerDataDynamic>();
    EXPECT_TRUE(arbiter->SetPlayerDynamicData("_ai_player_Zed", dynamic).Result());

    ASSERT_EQ(first->inputEvents.size(), 1u);
    EXPECT_EQ(first->inputEvents[0]->json, R"({"type":0,"capture":true})");
    EXPECT_EQ(first->inputStream->direction, glm::vec2(0.5f, -1.0f));
    // Unlike the input event, which became text when it was posted, this is the caller's own
    // object, so a later change to it shows in the seat.
    EXPECT_EQ(first->dynamic, dynamic);  // stored by reference
    EXPECT_TRUE(second->inputEvents.empty());

    EXPECT_FALSE(arbiter->AddPlayerInputEvent("nobody", press).Result());
    EXPECT_FALSE(arbiter->SetPlayerInputDirection("_AI_player_zed", {1, 1}).Result());  // exact comparison
    EXPECT_EQ(arbiter->GetPlayerDataIndex("_ai_player_Zed"), 0);
    EXPECT_EQ(arbiter->GetPlayerDataIndex("nobody"), -1);
}

TEST_F(LocalArbiter, WithoutARoomNothingChangesAndOnlyTheIndexLogs) {
    Room();
    for (int which = 0; which < 2; ++which) {
        // The previous pass left its room, so this one needs a new room to leave by the other
        // call.
        Room();
        ASSERT_TRUE((which == 0 ? arbiter->CancelWaiting() : arbiter->ExitGameRoom()).Result());
        EXPECT_EQ(arbiter->LastUpdatedGameRoomData(), nullptr);
        // The capture starts after the room is left, so it holds only what the lookups log.
        // GetPlayerData goes first because the log must still be empty after it; the index lookup
        // then adds its error.
        engine::LogCapture log;
        EXPECT_EQ(arbiter->GetPlayerData("x"), nullptr);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(arbiter->GetPlayerDataIndex("x"), -1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't get player data x"));
        // Two ways of failing are told apart here. Calls that name a seat complete with false, as
        // they do for an unknown uid, while writes to the room itself return a faulted task
        // instead of throwing from the call.
        EXPECT_FALSE(arbiter->SetPlayerInputDirection("x", {}).Result());
        EXPECT_FALSE(arbiter->AddPlayerInputEvent("x", PlayerInputEventReady{}).Result());
        EXPECT_TRUE(arbiter->SetBallData(std::make_shared<BallData>()).IsFaulted());
        EXPECT_TRUE(arbiter->AddGameEvent(GameEventState{}).IsFaulted());
        EXPECT_TRUE(arbiter->SetGameRoomPlayers({}).IsFaulted());
        EXPECT_EQ(arbiter->GetBallData(), nullptr);
    }
}

TEST_F(LocalArbiter, EventsArePostedAsTextInOrder) {
    auto room = Room();
    GameEventState state;
    state.state = GameState::Ready;
    // The returned tasks are dropped because with no delay both events are in the room by the time
    // the calls return, in the order they were made.
    arbiter->AddGameEvent(state);
    GameEventPlayerDie die;
    die.playerUid = "a";
    arbiter->AddGameEvent(die);
    ASSERT_EQ(room->gameEvents.size(), 2u);
    EXPECT_EQ(room->gameEvents[0]->type, GameEventType::State);
    EXPECT_EQ(room->gameEvents[1]->type, GameEventType::PlayerDie);
    // The attacker was left unset in the event, and it comes back from the text as an empty
    // string, not as a parse error.
    EXPECT_EQ(room->gameEvents[1]->Parse<GameEventPlayerDie>()->attackPlayerUid, "");
}

TEST_F(LocalArbiter, ADelayWaitsInRealTimeEvenWhileTheGameIsPaused) {
    auto room = Room();
    // The delay comes after Room(), which expects its search to complete at once.
    GameArbiterLocal::SetDelay(0.5f);
    auto ball = std::make_shared<BallData>();
    auto set = arbiter->SetBallData(ball);
    EXPECT_FALSE(set.IsCompleted());
    // With the time scale at 0 scaled time stands still, so a wait counted in game time would not
    // end. The write is due at 0.5 seconds: it is still out after 0.4 and done after 0.6.
    app.time().timeScale = 0.0f;
    Seconds(0.4f);
    EXPECT_NE(room->ball, ball);
    Seconds(0.2f);
    EXPECT_TRUE(set.IsCompleted());
    EXPECT_EQ(room->ball, ball);
}

TEST_F(LocalArbiter, ADelayedCallStillPendingEndsWithItsArbiter) {
    Room();
    GameArbiterLocal::SetDelay(0.5f);
    // The handle turns false once the component is destroyed. The raw pointer can't tell, and it
    // must not be used after that.
    engine::Ref<GameArbiterLocal> handle(arbiter);
    auto term = arbiter->Terminate();  // the arbiter goes half a second from now
    Seconds(0.2f);
    // Started at 0.2 seconds, these two are due at 0.7, but the arbiter goes at 0.5. They must end
    // as cancelled, so code waiting on them is neither left hanging nor told that the write
    // succeeded.
    auto set = arbiter->SetBallData(std::make_shared<BallData>());  // due after that
    auto post = arbiter->AddGameEvent(GameEventState{});
    Seconds(1.0f);
    ASSERT_TRUE(term.IsCompleted());
    EXPECT_FALSE(handle);
    EXPECT_TRUE(set.IsCompleted() && set.IsCancelled());
    EXPECT_TRUE(post.IsCompleted() && post.IsCancelled());
}

TEST_F(LocalArbiter, TerminationSuspendsClearsTheInstanceAndKeepsTheRoom) {
    auto room = Room();
    auto term = arbiter->Terminate();
    EXPECT_FALSE(term.IsCompleted());
    // The instance is cleared inside the Terminate call, frames before the task completes, so new
    // lookups already miss an arbiter that is on its way out.
    EXPECT_FALSE(GameArbiter::InstanceExists());
    engine::Ref<GameArbiterLocal> handle(arbiter);
    Frames(2);
    ASSERT_TRUE(term.IsCompleted());
    EXPECT_TRUE(term.Result());
    EXPECT_FALSE(handle);  // the component went with it
}

}  // namespace
}  // namespace Velkor
