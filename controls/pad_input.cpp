#include "controls/pad_input.h"

#include "controls/device_input.h"
#include "controls/input_manager.h"

namespace Velkor {

void PadInput::Update() {
    auto* devices = DeviceInput::Current();
    if (!inputManager || !devices) return;
    using engine::PadButton;

    const glm::vec2 move = devices->LeftStick();
    const glm::vec2 aim = devices->RightStick();
    const bool steering = move != glm::vec2(0.0f) || aim != glm::vec2(0.0f);
    if (steering || moving_) {
        // The right stick at rest leaves the aim to the lock on the nearest enemy.
        inputManager->OnShootDirection(aim);
        inputManager->OnMoveDirection(move);
    }
    moving_ = steering;

    const bool capture = devices->HeldPad(PadButton::South);
    if (capture != captureDown_) inputManager->OnCapture(capture);
    captureDown_ = capture;

    const bool skill = devices->HeldPad(PadButton::RightShoulder);
    if (skill || skillDown_) inputManager->OnSkill(skill, aim * 2.0f);
    skillDown_ = skill;
}

}  // namespace Velkor
