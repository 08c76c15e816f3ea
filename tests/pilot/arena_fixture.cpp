/*
 * Sets up a mode's real scene with chosen pilots, a ball and a local arbiter, while the match's
 * own flow is switched off. Opening the arena comes first, because it fills the match, arbiter and
 * ball pointers the other helpers use. Pilots are then put into play together, and tests place
 * them or shoot the ball as needed.
 */
#include "tests/pilot/arena_fixture.h"

#include "core/startup/bootstrap.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/templates.h"
#include "match/arena/game_layers.h"
#include "match/context/solo_match_context.h"
#include "pilot/player/player_settings.h"
#include "profile/characters/character_manager.h"
#include "scenes/arena/arena_builder.h"

namespace Velkor::testing {

namespace {

// Seats a pilot the way the match's set-up does, at a chosen seat and team.
Player* SeatPilot(GameManager& match, const PlayerData& seat, int seatIndex, bool isUserPlayer) {
    auto* object = engine::Templates::Instantiate("Player", match.playersParent);
    object->SetName(seat.uid);
    auto* pilot = object->GetComponent<Player>();
    pilot->gameManager = &match;
    pilot->uid = seat.uid;
    pilot->teamId = seat.team;
    pilot->characterSettings = CharacterManager::Instance()->GetCharacterSettings(seat.characterId);
    pilot->SetBodyTag(isUserPlayer ? GameTags::Player : GameTags::OtherPlayer);
    // The seat index must lie within the mode's seat list, so a test cannot ask for more pilots
    // than the mode has places.
    const auto& info = *match.CurrentModeSetting()->playerInfos[static_cast<std::size_t>(seatIndex)];
    pilot->modelObjectHolder->transform().SetLocalPosition(info.position);
    pilot->modelObjectHolder->transform().SetLocalEulerAngles(info.rotation);
    match.players.push_back(pilot);
    if (isUserPlayer) match.userPlayer = pilot;
    return pilot;
}

}  // namespace

void ArenaTest::Open(GameMode mode, const std::vector<SeatSpec>& seats) {
    ASSERT_TRUE(StartUp());
    GameModeManager::Instance()->SetCurrentMode(mode);
    ASSERT_TRUE(app.scenes().LoadSceneNow(engine::EnumToString(mode)));
    match = GameManager::Instance();
    ASSERT_NE(match, nullptr);
    match->SetEnabled(false);  // these tests seat and drive the pilots themselves
    arbiter = Bootstrap::Instance()->gameObject().AddComponent<GameArbiterLocal>();
    arbiter->userSeat = MakeUserSeat();
    auto init = arbiter->InitializeAsync(Bootstrap::Instance());
    Frames(1);
    // The result is read only if the task has completed within the one frame given to it.
    ASSERT_TRUE(init.IsCompleted() && init.Result());
    auto room = arbiter->FindWaitingGameRoom(mode).Result();
    GameArbiter::Players players;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        // The first seat reuses the room's own record and keeps the uid it has there. The uid
        // given for that seat is therefore ignored, while its team and character still apply.
        auto seat = i == 0 ? room->players[0] : std::make_shared<PlayerData>();
        if (i > 0) seat->uid = seats[i].uid;
        seat->team = seats[i].team;
        seat->characterId = seats[i].character;
        players.push_back(seat);
    }
    arbiter->SetGameRoomPlayers(players);
    for (std::size_t i = 0; i < players.size(); ++i) SeatPilot(*match, *players[i], static_cast<int>(i), i == 0);
    auto* ballObject = engine::Templates::Instantiate("Ball", match->entitiesParent);
    ball = ballObject->GetComponent<Ball>();
    // Set before the frame at the end, in which the ball starts for the first time.
    ball->gameManager = match;
    match->ball = ball;
    Frames(1);  // first start: pilots reset to NotPlaying, the ball to its start
}

void ArenaTest::Play() {
    for (Player* p : match->players) p->OnPlay();
}

void ArenaTest::PlaceBall(glm::vec3 position) {
    ball->Reset();
    ball->transform().SetPosition(position);
}

void ArenaTest::ShootBallFrom(const std::string& shooterUid, glm::vec3 position, glm::vec2 direction) {
    PlaceBall(position);
    // The capture comes before the shot so that the ball counts the shooter as its owner.
    ball->OnCaptured(pilot(shooterUid));
    ball->OnShoot(direction, pilot(shooterUid)->ballAccFactor());
}

void ArenaTest::PlacePilot(const std::string& uid, glm::vec3 position) {
    // Moves the model holder, the same transform that seating positions, not the pilot's root
    // object.
    pilot(uid)->modelObjectHolder->transform().SetPosition(position);
}

}  // namespace Velkor::testing
