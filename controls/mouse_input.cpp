/*
 * Turns the cursor's place on the arena and the left button into move, aim and capture calls on
 * the input manager. Nothing is sent unless the mouse is the input type and a user pilot exists.
 * The button is read even in frames where the cursor does not steer.
 */
#include "controls/mouse_input.h"

#include "controls/cursor_ray.h"
#include "controls/device_input.h"
#include "controls/input_manager.h"
#include "controls/pilot_traits.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

namespace Velkor {

void MouseInput::Start() {
    if (!gameManager) gameManager = GameManagerView::Instance();
    plane = engine::Plane(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f));
}

void MouseInput::Update() {
    auto* devices = DeviceInput::Current();
    if (!inputManager || !gameManager || !devices || inputManager->CurrentInputType() != InputType::Mouse) return;
    const PlayerView* pilot = inputManager->userPilot();
    if (!pilot) return;
    // The keys or the controller steered last: the cursor waits until it is moved again.
    if (devices->CursorSteers())
        if (auto at = CursorOnArena(*gameManager, devices->cursor(), MatchScreenSize(*gameManager))) {
            glm::vec3 v = *at - PilotPosition(*pilot);
            v.y = 0.0f;
            // Within one unit of the ship the direction is zero, which also keeps a zero vector
            // out of normalize. Farther out only the direction counts: an offset of (3, 4) becomes
            // (0.6, 0.8).
            v = glm::length(v) < 1.0f ? glm::vec3(0.0f) : glm::normalize(v);
            inputManager->OnShootDirection({v.x, v.z});
            inputManager->OnMoveDirection({v.x, v.z});
        }
    const bool down = devices->HeldMouse(engine::MouseButton::Left);
    if (down && !wasDown) {
        inputManager->OnCapture(true);
        wasDown = true;
    } else if (!down && wasDown) {
        inputManager->OnCapture(false);
        wasDown = false;
    }
}

}  // namespace Velkor
