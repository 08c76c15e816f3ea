#pragma once

#include "arbiter/local/game_arbiter_local.h"
#include "arbiter/records/player_input_events.h"
#include "match/ball/ball.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "rules/modes/game_mode_manager.h"
#include "tests/support/startup_fixture.h"

#include <string>
#include <vector>

namespace Velkor::testing {

// A mode's real arena, headless, with pilots seated the way the match seats them and driven only
// through the arbiter, as a person's controls or a computer player would.
class ArenaTest : public velkor::testing::StartUpTest {
protected:
    struct SeatSpec {
        std::string uid;
        Team team = Team::None;
        CharacterId character = CharacterId::Bomber;
    };

    // Loads the mode's scene, makes the room and seats the pilots; the first seat is the person's.
    void Open(GameMode mode, const std::vector<SeatSpec>& seats);
    // Every pilot starts playing.
    void Play();

    Player* pilot(const std::string& uid) { return match->GetPlayer(uid); }
    void Steer(const std::string& uid, glm::vec2 direction) { arbiter->SetPlayerInputDirection(uid, direction); }
    void Capture(const std::string& uid, bool pressed) {
        PlayerInputEventCapture e;
        e.capture = pressed;
        arbiter->AddPlayerInputEvent(uid, e);
    }
    // Puts the ball at rest at a point of the arena.
    void PlaceBall(glm::vec3 position);
    // Shoots the ball from `position` along `direction` as if `shooterUid` had shot it.
    void ShootBallFrom(const std::string& shooterUid, glm::vec3 position, glm::vec2 direction);
    void PlacePilot(const std::string& uid, glm::vec3 position);

    GameManager* match = nullptr;
    GameArbiterLocal* arbiter = nullptr;
    Ball* ball = nullptr;
};

}  // namespace Velkor::testing
