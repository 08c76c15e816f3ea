#pragma once

#include "engine/input/input_event.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/camera_component.h"
#include "engine/ui/button.h"
#include "match/ball/ball.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "tests/support/play_fixture.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_target.h"
#include "view/match/game_manager_view.h"

#include <glm/glm.hpp>

#include <cmath>
#include <vector>

namespace velkor::testing {

// A person going through the tutorial with nothing but device events of one kind: the mouse
// (panel buttons clicked), the keys (WASD flies, Space captures and shoots, Enter presses a panel's
// button) or a controller (the left stick flies, the right stick aims, (A) captures and presses),
// shots aimed at what the step shows.
class TutorialPerson {
public:
    enum class Hands {
        Mouse,
        Keyboard,
        Controller
    };
    TutorialPerson(PlayFixture& play, Hands hands) : play_(play), hands_(hands) {}

    // Pixel size used to place the mouse. It has to match the size the match is drawn at, so a
    // portrait run sets 720 by 1280.
    glm::vec2 screen{1280.0f, 720.0f};
    // Frames of aim before a shot leaves.
    int aimFrames = 12;
    // Off the practice ship by this many degrees, for the first `misses` shots.
    float missBy = 40.0f;
    int misses = 0;
    // Counts finished aims, at the practice ship or at a rival. With `misses` at 1, only an aim
    // made while this is still 0 is turned aside.
    int shots = 0;

    std::vector<engine::InputEvent> Next() {
        using S = Velkor::TutorialStep;
        std::vector<engine::InputEvent> out;
        auto scope = play_.Scope();
        auto* t = Velkor::TutorialManager::Instance();
        auto* gm = Velkor::GameManager::Instance();
        if (!t || !gm) return out;
        const S step = t->currentStep();
        if (auto it = t->stepMap.find(step); it != t->stepMap.end() && it->second.button) {
            // A moment to read it first.
            if (it->second.interactable && ++reading_ > 15 && !clicked_[static_cast<int>(step)]) {
                reading_ = 0;
                clicked_[static_cast<int>(step)] = true;
                Hold(out, false);
                Press(out, it->second.button->computedRect().center());
            }
            return out;
        }
        Velkor::Player* me = gm->userPlayer;
        Velkor::Ball* ball = gm->ball;
        if (!me || !ball || !me->gameObject().activeInHierarchy() || !ball->gameObject().activeInHierarchy()) return Hold(out, false);
        const glm::vec3 at = me->bodyTransform().position();
        if (me->playerState() == Velkor::PlayerState::Shooting) {
            // Held until the step lets it go: through the capture steps and until the ship is out.
            const bool practice = step == S::ShootRelease || step == S::ShootReleaseTryAgain;
            if (step == S::ShootCapture1 || step == S::ShootCapture2 || (practice && !t->enemyObject->activeInHierarchy())) {
                aiming_ = 0;
                return out;
            }
            glm::vec3 target;
            if (practice) {
                target = t->enemyTarget->transform().position();
                if (shots < misses) target = at + Turned(target - at, missBy);
            } else if (auto* rival = gm->GetClosestEnemy(me)) {
                target = rival->bodyTransform().position();
            } else {
                return out;
            }
            Steer(out, at, target, true);
            if (++aiming_ > aimFrames) {
                Hold(out, false);
                ++shots;
                aiming_ = 0;
            }
            return out;
        }
        aiming_ = 0;
        const glm::vec3 b = ball->transform().position();
        Steer(out, at, b);
        // Before the capture step a press would take the ball too early.
        const bool mayCapture = step != S::ShootMove && step != S::Welcome2;
        const bool close = glm::distance(glm::vec2(b.x, b.z), glm::vec2(at.x, at.z)) < 9.0f;
        if (mayCapture && close && !down_) Hold(out, true);
        if (!close && down_) Hold(out, false);
        return out;
    }

    // A window's button pressed with these hands: the mouse clicks it, the others press where the
    // focus is (and so fail when it is elsewhere).
    std::vector<engine::InputEvent> PressOn(const engine::ui::Widget& button) {
        std::vector<engine::InputEvent> out;
        Hold(out, false);
        Press(out, button.computedRect().center());
        return out;
    }

private:
    static glm::vec3 Turned(glm::vec3 d, float degrees) {
        const float a = glm::radians(degrees);
        return {d.x * std::cos(a) - d.z * std::sin(a), 0.0f, d.x * std::sin(a) + d.z * std::cos(a)};
    }
    glm::vec2 ScreenOf(glm::vec3 world) const {
        auto* view = Velkor::GameManagerView::Instance();
        auto* camera = view->cameraObject->GetComponent<engine::CameraComponent>();
        const glm::vec3 v = camera->WorldToViewportPoint(world, screen.x / screen.y);
        return {v.x * screen.x, (1.0f - v.y) * screen.y};
    }
    // A controller aims with its right stick (at rest it locks on the nearest enemy).
    void Steer(std::vector<engine::InputEvent>& out, glm::vec3 from, glm::vec3 to, bool aim = false) {
        engine::InputEvent e;
        if (hands_ == Hands::Mouse) {
            e.type = engine::InputEvent::Type::MouseMove;
            e.position = cursor_ = ScreenOf(to);
            out.push_back(e);
            return;
        }
        glm::vec2 d(to.x - from.x, to.z - from.z);
        if (hands_ == Hands::Keyboard) {
            // Eight headings: the nearest one's keys held, the others let go.
            const float a = std::atan2(d.x, d.y);
            const float step = std::round(a / glm::radians(45.0f)) * glm::radians(45.0f);
            const glm::vec2 k(std::round(std::sin(step)), std::round(std::cos(step)));
            Key(out, engine::Key::D, k.x > 0.0f);
            Key(out, engine::Key::A, k.x < 0.0f);
            Key(out, engine::Key::W, k.y > 0.0f);
            Key(out, engine::Key::S, k.y < 0.0f);
            return;
        }
        d = glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec2(0.0f);
        e.type = engine::InputEvent::Type::PadAxisMoved;
        e.pad = 0;
        e.padAxis = aim ? engine::PadAxis::RightX : engine::PadAxis::LeftX;
        e.value = d.x;
        out.push_back(e);
        e.padAxis = aim ? engine::PadAxis::RightY : engine::PadAxis::LeftY;
        e.value = -d.y;  // the stick's y is down
        out.push_back(e);
        if (aim) return;
        e.padAxis = engine::PadAxis::RightX;
        e.value = 0.0f;
        out.push_back(e);
        e.padAxis = engine::PadAxis::RightY;
        out.push_back(e);
    }
    std::vector<engine::InputEvent>& Hold(std::vector<engine::InputEvent>& out, bool down) {
        if (down == down_) return out;
        down_ = down;
        engine::InputEvent e;
        if (hands_ == Hands::Mouse) {
            e.type = down ? engine::InputEvent::Type::MouseDown : engine::InputEvent::Type::MouseUp;
            e.position = cursor_;
        } else if (hands_ == Hands::Keyboard) {
            e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
            e.key = engine::Key::Space;
        } else {
            e.type = down ? engine::InputEvent::Type::PadButtonDown : engine::InputEvent::Type::PadButtonUp;
            e.pad = 0;
            e.padButton = engine::PadButton::South;
        }
        out.push_back(e);
        return out;
    }
    // A key held or let go, sent only when that changes.
    void Key(std::vector<engine::InputEvent>& out, engine::Key key, bool down) {
        bool& held = held_[static_cast<int>(key) % 512];
        if (held == down) return;
        held = down;
        engine::InputEvent e;
        e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
        e.key = key;
        out.push_back(e);
    }
    // A panel's button: clicked, or pressed where it has the focus with Enter or (A).
    void Press(std::vector<engine::InputEvent>& out, glm::vec2 at) {
        if (hands_ == Hands::Mouse) return Click(out, at);
        engine::InputEvent e;
        if (hands_ == Hands::Keyboard) {
            for (auto type : {engine::InputEvent::Type::KeyDown, engine::InputEvent::Type::KeyUp}) {
                e.type = type;
                e.key = engine::Key::Enter;
                out.push_back(e);
            }
            return;
        }
        e.pad = 0;
        e.padButton = engine::PadButton::South;
        for (auto type : {engine::InputEvent::Type::PadButtonDown, engine::InputEvent::Type::PadButtonUp}) {
            e.type = type;
            out.push_back(e);
        }
    }
    void Click(std::vector<engine::InputEvent>& out, glm::vec2 at) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::MouseMove;
        e.position = at;
        out.push_back(e);
        e.type = engine::InputEvent::Type::MouseDown;
        out.push_back(e);
        e.type = engine::InputEvent::Type::MouseUp;
        out.push_back(e);
        cursor_ = at;
    }

    PlayFixture& play_;
    Hands hands_;
    bool down_ = false;
    int aiming_ = 0;
    int reading_ = 0;
    bool clicked_[32] = {};
    bool held_[512] = {};
    glm::vec2 cursor_{640.0f, 360.0f};
};

}  // namespace velkor::testing
