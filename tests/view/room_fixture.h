/*
 * Drives a match view from a room record that the test edits directly. The view pulls the room
 * through roomSource, and the helpers change that same record by seating pilots or appending
 * events. Nothing reaches the view until a frame runs, so a test seats its pilots, runs frames,
 * and only then asks for their views.
 */
#pragma once

#include "arbiter/records/game_events.h"
#include "arbiter/records/game_room_data.h"
#include "engine/scene/game_object.h"
#include "tests/support/test_app.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <memory>
#include <string>

namespace velkor::testing {

// A room written by hand and a match view reading it: no simulation anywhere.
class RoomViewTest : public AppTest {
protected:
    RoomViewTest() {
        room->mode = Velkor::GameMode::TeamSoccer;
        host = engine::GameObject::Create("MatchView")->AddComponent<Velkor::GameManagerView>();
        // The room as the match publishes it: set up (Ready) once the test has seated its pilots.
        host->roomSource = [this] {
            // Ready is posted once, on the first read that finds a pilot. It goes to the front so
            // that it comes before events the test posted earlier; inserting it after the view had
            // read some would shift them against its event index.
            if (!readyPosted && !room->players.empty()) {
                readyPosted = true;
                Velkor::GameEventState ready;
                ready.state = Velkor::GameState::Ready;
                room->gameEvents.insert(room->gameEvents.begin(), Velkor::GameEventData::From(ready));
            }
            return room;
        };
        host->userUid = "me";
        host->playIntro = false;
        host->startUpFinished = [] { return true; };
    }

    // Seats are kept in call order, which is the index tests use in room->players. The returned
    // pointer is the room's own record, so later changes to it are what the view reads.
    std::shared_ptr<Velkor::PlayerData> Seat(const std::string& uid, Velkor::Team team, glm::vec3 at,
                                             Velkor::CharacterId character = Velkor::CharacterId::Fighter) {
        auto seat = std::make_shared<Velkor::PlayerData>();
        seat->uid = uid;
        seat->displayName = uid;
        seat->team = team;
        seat->characterId = character;
        seat->dynamic->playerState = Velkor::PlayerState::Idle;
        seat->dynamic->position = at;
        seat->dynamic->currentSpeed = 10.0f;
        room->players.push_back(seat);
        return seat;
    }

    template <class E>
    void Post(const E& event) {
        room->gameEvents.push_back(Velkor::GameEventData::From(event));
    }
    // Zero seconds takes the effect away.
    void Effect(const std::string& uid, Velkor::PlayerEffectId kind, float seconds) {
        Velkor::GameEventPlayerEffect e;
        e.playerUid = uid;
        e.effectType = kind;
        e.durationInSec = seconds;
        Post(e);
    }
    // The simulation's word that the match is now in `state`.
    void State(Velkor::GameState state) {
        Velkor::GameEventState e;
        e.state = state;
        Post(e);
    }
    Velkor::PlayerView* View(const std::string& uid) const { return host->GetPlayerView(uid); }

    std::shared_ptr<Velkor::GameRoomData> room = std::make_shared<Velkor::GameRoomData>();
    Velkor::GameManagerView* host = nullptr;
    bool readyPosted = false;
};

}  // namespace velkor::testing
