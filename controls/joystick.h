#pragma once

#include "engine/ui/image.h"
#include "engine/ui/widget.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace Velkor {

// An on-screen stick: the widget is the touch area, `background` the stick's disc inside it and
// `handle` the knob on the disc. Touches and the mouse both arrive as pointers. The stick's input
// is the pointer's offset from the disc's centre in disc radii, up the screen +y.
class Joystick : public engine::ui::Widget {
public:
    enum class AxisOptions : std::int32_t {
        Both = 0,
        Horizontal = 1,
        Vertical = 2
    };

    explicit Joystick(std::string name = {});

    bool isDown = false;
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    engine::ui::Image* background = nullptr;
    engine::ui::Image* handle = nullptr;
    glm::vec2 input{0.0f};
    glm::vec2 originalInput{0.0f};

    bool IsDown() const { return isDown; }
    float HandleRange() const { return handleRange; }
    void SetHandleRange(float value);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float value);
    AxisOptions GetAxisOptions() const { return axisOptions; }
    void SetAxisOptions(AxisOptions value) { axisOptions = value; }
    bool SnapX() const { return snapX; }
    void SetSnapX(bool value) { snapX = value; }
    bool SnapY() const { return snapY; }
    void SetSnapY(bool value) { snapY = value; }

    float Horizontal() const;
    float Vertical() const;
    glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
    glm::vec2 OriginalDirection() const { return originalInput; }

    // Once, when the stick is in its interface; done by the first pointer at the latest.
    virtual void Start();
    bool started() const { return started_; }

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerDrag(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e, bool inside) override;
    void OnPointerCancel() override;

protected:
    void BaseDown(const engine::ui::PointerEvent& e);
    void BaseDrag(const engine::ui::PointerEvent& e);
    void BaseUp();
    // Input zero, handle at the centre, nothing holding it.
    void Release();
    // The disc's centre and radius in pixels.
    glm::vec2 BackgroundCentre() const;
    glm::vec2 BackgroundRadius() const;
    // Where a pixel point sits from the touch area's centre, in reference pixels.
    glm::vec2 FromCentre(glm::vec2 pixels) const;
    void EnsureStarted();

private:
    float SnapFloat(float value, AxisOptions snapAxis) const;
    bool started_ = false;
};

// A stick that stays where it is laid out (the skill stick): dimmed while idle, and switched off
// while its skill is not ready.
class FixedJoystick : public Joystick {
public:
    using Joystick::Joystick;

    float idleAlphaRatio = 0.5f;
    float initialBackgroundAlpha = 255.0f;
    int refusedPresses = 0;  // presses while it was switched off, for its owner to answer

    bool IsInteractable() const { return background && background->interactable; }
    void SetIdle(bool on);
    void SetIdleAlphaRatio(float ratio);
    void SetInteractable(bool on);

    void Start() override;
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerDrag(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e, bool inside) override;
};

// A stick whose disc comes to where the finger lands anywhere in its touch area, and goes back
// to its resting place when let go (the move and shoot sticks).
class FloatingJoystick : public Joystick {
public:
    using Joystick::Joystick;

    float idleAlphaRatio = 0.2f;
    glm::vec2 initialAnchoredPosition{0.0f};
    float initialBackgroundAlpha = 255.0f;

    bool IsInteractable() const { return background && background->interactable; }
    void SetIdle(bool on);
    void SetInteractive(bool on);

    void Start() override;
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerDrag(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e, bool inside) override;
};

}  // namespace Velkor
