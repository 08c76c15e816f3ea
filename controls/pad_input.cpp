/*
 * Polls the controller each frame and passes its sticks and bound buttons to the input manager as
 * move, aim, capture and skill calls. The three private flags hold the last frame's state, so that
 * letting go is noticed.
 */
#include "controls/pad_input.h"

#include "controls/device_input.h"
#include "controls/input_manager.h"

namespace Velkor {

void PadInput::Update() {
    auto* devices = DeviceInput::Current();
    if (!inputManager || !devices) return;
    const glm::vec2 stick = devices->LeftStick();
    const glm::vec2 move = inputManager->FromScreen(stick != glm::vec2(0.0f) ? stick : devices->PadButtonsDirection());
    const glm::vec2 aim = inputManager->FromScreen(devices->RightStick());
    const bool steering = move != glm::vec2(0.0f) || aim != glm::vec2(0.0f);
    // The frame after both sticks come to rest still goes through, so a final zero replaces the
    // last direction.
    if (steering || moving_) {
        // The right stick at rest leaves the aim to the lock on the nearest enemy.
        inputManager->OnShootDirection(aim);
        inputManager->OnMoveDirection(move);
    }
    moving_ = steering;

    const bool capture = devices->HeldPadAction(ControlAction::Capture);
    if (capture != captureDown_) inputManager->OnCapture(capture);
    captureDown_ = capture;

    const bool skill = devices->HeldPadAction(ControlAction::Skill);
    // Sent every frame while held to keep the aim current, then once more with false on release.
    if (skill || skillDown_) inputManager->OnSkill(skill, aim * 2.0f);
    skillDown_ = skill;
}

}  // namespace Velkor
