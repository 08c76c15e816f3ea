#pragma once

#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace Velkor {

class FixedJoystick;
class FloatingJoystick;
class GameManagerView;
class InputManager;

// The move stick steers the ship while the sticks are the input type.
class TouchInputMove : public engine::Component {
public:
    FloatingJoystick* joystick = nullptr;
    InputManager* inputManager = nullptr;
    GameManagerView* gameManager = nullptr;

    void Start() override;
    void Update() override;
};

// The shoot stick: pressing it opens the capture, holding it aims a held ball, letting go shoots.
class TouchInputCapture : public engine::Component {
public:
    FloatingJoystick* joystick = nullptr;
    InputManager* inputManager = nullptr;
    bool wasDown = false;
    GameManagerView* gameManager = nullptr;

    void Start() override;
    void Update() override;
};

// The skill stick, whatever the input type, and the gauge drawn on it.
class TouchInputSkill : public engine::Component {
public:
    FixedJoystick* joystick = nullptr;
    InputManager* inputManager = nullptr;
    engine::ui::Image* gaugeImage = nullptr;
    engine::ui::Text* gaugeRatioText = nullptr;
    GameManagerView* gameManager = nullptr;
    engine::ui::Text* activeSkillIcon = nullptr;  // an icon glyph
    engine::ui::Widget* activeEffectObject = nullptr;
    bool wasDown = false;
    // The ratio's text size when the skill is ready and while it charges (reference pixels).
    float readyTextSize = 60.0f;
    float chargingTextSize = 40.0f;

    // The gauge as last shown, kept with no interface too.
    float fill = 0.0f;
    std::string ratioText;
    bool ready = false;

    void Start() override;
    void Update() override;
    // Seconds left of the answer to a press while the skill still charges.
    float notReadyLeft() const { return notReadyLeft_; }
    static constexpr float kNotReadySeconds = 0.35f;

private:
    void ShowGauge();
    // A press on the charging stick flashes its ring, so the touch is not met with nothing.
    void AnswerRefusedPress();
    int refusedSeen_ = 0;
    float notReadyLeft_ = 0.0f;
    glm::vec4 glowColor_{0.0f};
};

}  // namespace Velkor
