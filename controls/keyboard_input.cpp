/*
 * Polls the keys, the capture action, the skill action and the cursor on each update and passes
 * them to the InputManager in the form its sticks use. The previous update's state is kept, so
 * that capture is reported only on a change, and movement and the skill get one last call when let
 * go.
 */
#include "controls/keyboard_input.h"

#include "controls/aim_assist.h"
#include "controls/cursor_ray.h"
#include "controls/device_input.h"
#include "controls/input_manager.h"
#include "controls/pilot_traits.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <algorithm>

namespace Velkor {

void KeyboardInput::Start() {
    if (!gameManager) gameManager = GameManagerView::Instance();
}

// Inverts the InputManager's area scaling so the skill lands under the cursor. With a reach of 10,
// a cursor 5 away gives length 1, which is turned back into 5; anything beyond 10 gives 2. A
// cursor exactly on the pilot gives zero.
glm::vec2 KeyboardInput::SkillOffset(glm::vec3 from, glm::vec3 cursor) const {
    const glm::vec2 to(cursor.x - from.x, cursor.z - from.z);
    const float distance = glm::length(to);
    if (distance <= 0.0f) return glm::vec2(0.0f);
    float reach = aimReach;
    if (const PlayerView* pilot = inputManager ? inputManager->userPilot() : nullptr)
        if (auto s = PilotSkillSettings(*pilot); s && s->inputType == Skills::SkillInputType::TargetArea && s->maxDistanceFromPlayer > 0.0f)
            reach = s->maxDistanceFromPlayer;
    // Twice the stick's radius is an area skill's farthest point.
    return to / distance * 2.0f * std::min(distance / reach, 1.0f);
}

void KeyboardInput::Update() {
    auto* devices = DeviceInput::Current();
    if (!inputManager || !devices) return;
    const glm::vec2 keys = inputManager->FromScreen(devices->KeysDirection());
    if (keys != glm::vec2(0.0f) || moving_) {
        // A shot leans toward what lies near the heading; the flight keeps the keys' own.
        glm::vec2 aim = keys;
        if (const PlayerView* pilot = inputManager->userPilot(); pilot && gameManager && keys != glm::vec2(0.0f))
            aim = AssistedAim(keys, PilotPosition(*pilot), AimPoints(*gameManager, *pilot));
        // Both calls are made, and the pilot's state picks the one that acts: aiming while
        // Shooting, moving otherwise.
        inputManager->OnShootDirection(aim);
        inputManager->OnMoveDirection(keys);  // once more with zero when let go: the ship stops
    }
    moving_ = keys != glm::vec2(0.0f);

    const bool capture = devices->HeldAction(ControlAction::Capture);
    if (capture != captureDown_) inputManager->OnCapture(capture);
    captureDown_ = capture;

    // The key and the right button count as one hold, so passing from one to the other without a
    // gap does not fire the skill.
    const bool skill = devices->HeldAction(ControlAction::Skill) || devices->HeldMouse(engine::MouseButton::Right);
    if (!skill && !skillDown_) return;
    if (skill && !skillDown_) {
        pressCursor_ = devices->cursor();
        skillAimed_ = false;
    }
    // Latched for the rest of the press: bringing the cursor back to where it started does not
    // turn the aim into a tap.
    if (devices->cursor() != pressCursor_) skillAimed_ = true;
    glm::vec2 offset(0.0f);  // pressed and let go without moving the cursor: a tap
    const PlayerView* pilot = inputManager->userPilot();
    if (skillAimed_ && pilot && gameManager)
        if (auto at = CursorOnArena(*gameManager, devices->cursor(), MatchScreenSize(*gameManager)))
            offset = SkillOffset(PilotPosition(*pilot), *at);
    // Runs on each update while held, so the guide follows the cursor, and once on release. After
    // a manual aim, a cursor close to the pilot cancels: at a reach of 10 and the default
    // threshold of 0.1, that means closer than 0.5.
    inputManager->OnSkill(skill, offset);
    skillDown_ = skill;
}

}  // namespace Velkor
