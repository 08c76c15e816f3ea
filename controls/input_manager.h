#pragma once

#include "core/types/input_type.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace Velkor {

class FixedJoystick;
class FloatingJoystick;
class GameManagerView;
class InputManagerView;
class PlayerView;

// Turns the person's sticks, mouse, keys and controller into their seat's commands: a movement
// or aiming direction, capture pressed or released, a skill with a target. It never touches a
// pilot: every command goes to the arbiter under the person's uid, and what it reads back comes
// from the match view.
class InputManager : public engine::Component {
public:
    using InputType = Velkor::InputType;
    // The stored preference that picks the desktop's input type.
    static constexpr const char* kInputTypeKey = "InputType";

    InputType preferedInputType = InputType::Mouse;
    // Whether this is a desktop computer (a phone always gets the sticks). Read when the manager
    // wakes, with `preferedInputType`.
    bool isDesktop = true;
    InputManagerView* inputManagerView = nullptr;
    GameManagerView* gameManager = nullptr;
    bool skillPressed = false;
    std::optional<glm::vec3> skillTarget;
    bool skillManualDirection = false;
    bool capturePressed = false;
    bool captureManualDirection = false;
    float manualDirectionThreshold = 0.3f;
    float cancelDirectionThreshold = 0.1f;
    FloatingJoystick* moveJoystickUI = nullptr;
    FixedJoystick* skillJoystickUI = nullptr;
    FloatingJoystick* shootJoystickUI = nullptr;

    InputType CurrentInputType() const { return currentInputType; }
    // The stored desktop preference, Mouse when none is stored.
    static InputType StoredInputType();
    static InputType ChooseInputType(bool desktop, InputType prefered) { return desktop ? prefered : InputType::VirtualJoystick; }

    void Awake() override;
    void Start() override;

    void OnMoveDirection(glm::vec2 direction);
    void OnShootDirection(glm::vec2 direction);
    void OnCapture(bool pressed);
    void OnSkill(bool pressed, glm::vec2 direction);

    // A direction on the screen (x right, y up: a stick, the keys) as one on the arena, for a view
    // turned round on a portrait screen; the same direction on an unturned one.
    glm::vec2 FromScreen(glm::vec2 direction) const;

    // The person's pilot view while the match has made it; none before.
    PlayerView* userPilot() const;
    GameManagerView* match() const;
    // The uid the commands go under.
    std::string userUid() const;

private:
    bool Playing() const;
    void SendCapture(bool pressed);
    void AimSkill(const PlayerView& pilot, glm::vec2 direction);
    bool SkillTargetReady(const PlayerView& pilot);
    void HideGuides();

    InputType currentInputType = InputType::VirtualJoystick;
};

}  // namespace Velkor
