/*
 * Turns the match's current state into mouse events, one batch a frame. Next() reads the room and
 * the person's own ship, chooses between following the ball and aiming a shot, and projects the
 * chosen world point to a cursor position. The button, the cursor and the count of aiming frames
 * carry over between calls, so call Next() once per frame and hand its result to the fixture's
 * Frame(). The fixture is held by reference and must outlive this object.
 */
#pragma once

#include "arbiter/game_arbiter.h"
#include "engine/input/input_event.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/camera_component.h"
#include "tests/support/play_fixture.h"
#include "view/match/game_manager_view.h"

#include <glm/glm.hpp>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace velkor::testing {

// A person at the mouse, as simple as one can be: the cursor on the ball until the ship holds it,
// the button held from close by, then the cursor on the target (the nearest rival, or the goal
// to score in) for a moment, and the button let go. Only device events: what it does reaches the
// match as a person's would.
class ScriptedPerson {
public:
    enum class Aim {
        Rival,
        Goal
    };
    explicit ScriptedPerson(PlayFixture& play, Aim aim = Aim::Rival) : play_(play), aim_(aim) {}

    // The id PlayFixture gives a new account. Target() also uses it to leave the person's own ship
    // out of the rivals.
    std::string uid = "pilot";
    // Must equal the size the fixture was made with, since cursor positions are worked out in
    // these pixels; both default to 1280 by 720.
    glm::vec2 screen{1280.0f, 720.0f};

    // This frame's events.
    std::vector<engine::InputEvent> Next() {
        std::vector<engine::InputEvent> out;
        auto scope = play_.Scope();
        auto* arbiter = Velkor::GameArbiter::Instance();
        auto* view = Velkor::GameManagerView::Instance();
        auto room = arbiter ? arbiter->LastUpdatedGameRoomData() : nullptr;
        if (!room || !view || !view->cameraObject || view->gameState() != Velkor::GameState::Playing) return Release(out);
        auto me = arbiter->GetPlayerData(uid);
        if (!me || !me->dynamic) return Release(out);
        const glm::vec3 at = me->dynamic->position;
        if (me->dynamic->playerState == Velkor::PlayerState::Shooting) {
            // Frames one to six of a hold only move the cursor. On the seventh the release follows
            // that frame's move, so the shot leaves from the newest aim. With no target the cursor
            // stays put and the button is still let go.
            ++aiming_;
            if (auto target = Target(*room, *me)) Move(out, *target);
            // A moment of aim, then the shot.
            if (aiming_ > 6) Release(out);
            return out;
        }
        // Starts the count over, so the next time the ship holds the ball it gets its full moment
        // of aim.
        aiming_ = 0;
        if (!room->ball) return out;
        const glm::vec3 ball = room->ball->position;
        Move(out, ball);
        // Height is left out: only x and z count. A ball 6 and 6 away is about 8.5 off and close;
        // 7 and 6 is about 9.2 and not.
        const bool close = glm::distance(glm::vec2(ball.x, ball.z), glm::vec2(at.x, at.z)) < 9.0f;
        // The move above has already set the cursor, so the press lands on the ball. Checking the
        // button sends one press per hold, not one each frame.
        if (close && !down_) Press(out);
        if (!close && down_) Release(out);
        return out;
    }

private:
    std::optional<glm::vec3> Target(const Velkor::GameRoomData& room, const Velkor::PlayerData& me) const {
        if (aim_ == Aim::Goal) return glm::vec3(me.team == Velkor::Team::Red ? -50.0f : 50.0f, 0.0f, 0.0f);
        std::optional<glm::vec3> best;
        float bestDistance = std::numeric_limits<float>::max();
        for (const auto& p : room.players) {
            if (!p || p->uid == uid || !p->dynamic || p->dynamic->playerState == Velkor::PlayerState::Die) continue;
            // Without a team, every other living player is a rival; with one, teammates are passed
            // over.
            if (me.team != Velkor::Team::None && p->team == me.team) continue;
            const float d = glm::distance(p->dynamic->position, me.dynamic->position);
            if (d < bestDistance) bestDistance = d, best = p->dynamic->position;
        }
        // Empty when no rival is left alive. On equal distances the earlier player in the room's
        // list stays chosen.
        return best;
    }
    glm::vec2 ScreenOf(glm::vec3 world) const {
        auto* view = Velkor::GameManagerView::Instance();
        auto* camera = view->cameraObject->GetComponent<engine::CameraComponent>();
        // Viewport coordinates run from 0 to 1 with y upwards, while the cursor's y runs down,
        // hence the flip: (0.25, 0.75) on 1280 by 720 becomes (320, 180).
        const glm::vec3 v = camera->WorldToViewportPoint(world, screen.x / screen.y);
        return {v.x * screen.x, (1.0f - v.y) * screen.y};
    }
    void Move(std::vector<engine::InputEvent>& out, glm::vec3 world) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::MouseMove;
        e.position = ScreenOf(world);
        out.push_back(e);
        cursor_ = e.position;
    }
    void Press(std::vector<engine::InputEvent>& out) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::MouseDown;
        e.position = cursor_;
        out.push_back(e);
        down_ = true;
    }
    std::vector<engine::InputEvent>& Release(std::vector<engine::InputEvent>& out) {
        // Does nothing when the button is up, so Next() can call it on every way out without
        // sending a stray release.
        if (!down_) return out;
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::MouseUp;
        e.position = cursor_;
        out.push_back(e);
        down_ = false;
        return out;
    }

    PlayFixture& play_;
    Aim aim_;
    bool down_ = false;
    int aiming_ = 0;
    glm::vec2 cursor_{640.0f, 360.0f};
};

}  // namespace velkor::testing
