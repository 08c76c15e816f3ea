/*
 * Turns a pointer's position into a stick direction and moves the knob to match. The base class
 * does the arithmetic: a press is handled as the first drag, each drag recomputes the input from
 * the disc's current centre and radius, and a lift sets it to zero. The fixed and floating sticks
 * wrap those steps with their own dimming, switching off and, for the floating one, moving the
 * disc under the finger. Start has to run before the first press changes the disc, because it
 * records the resting look; EnsureStarted sees to that.
 */
#include "controls/joystick.h"

#include "engine/log/log.h"
#include "engine/ui/ui_root.h"

#include <cmath>

namespace Velkor {
namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};

// Zero counts as negative here, so SnapFloat returns early for it.
float Sign(float v) { return v > 0.0f ? 1.0f : -1.0f; }

}  // namespace

// The knob is a child of the disc, so it follows when the disc moves, and its anchored position is
// its offset from the disc's centre. Neither image takes pointers; they all reach the stick
// itself.
Joystick::Joystick(std::string name) : Widget(std::move(name)) {
    raycastTarget = true;  // the whole touch area takes the finger, drawn or not
    auto& bg = Add<engine::ui::Image>("Background");
    bg.rect = engine::ui::RectTransform::At(kCentre, {0, 0}, {200, 200});
    bg.cornerRadius = 1000.0f;
    bg.color = {1.0f, 1.0f, 1.0f, 0.18f};
    bg.borderWidth = 3.0f;
    bg.borderColor = {1.0f, 1.0f, 1.0f, 0.55f};
    bg.raycastTarget = false;
    background = &bg;
    auto& knob = bg.Add<engine::ui::Image>("Handle");
    knob.rect = engine::ui::RectTransform::At(kCentre, {0, 0}, {90, 90});
    knob.cornerRadius = 1000.0f;
    knob.color = {0.96f, 0.97f, 0.98f, 0.9f};
    knob.raycastTarget = false;
    handle = &knob;
}

void Joystick::SetHandleRange(float value) { handleRange = std::abs(value); }
void Joystick::SetDeadZone(float value) { deadZone = std::abs(value); }

float Joystick::Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }
float Joystick::Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }

void Joystick::Start() {
    started_ = true;
    // Passing the fields through their own setters turns negative values that were assigned
    // directly into positive ones.
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
    if (!ui()) engine::Log::Error("The Joystick is not placed inside a canvas");
    if (background) background->rect.pivot = kCentre;
    if (handle) {
        handle->rect.anchorMin = handle->rect.anchorMax = handle->rect.pivot = kCentre;
        handle->rect.anchoredPosition = {0.0f, 0.0f};
    }
}

// Start is virtual, so this runs the derived stick's version too.
void Joystick::EnsureStarted() {
    if (!started_) Start();
}

// Undoes the interface scale: at a scale of 2, a point 100 pixels right of the centre gives 50.
// The lower bound avoids dividing by a zero scale, and y keeps running down.
glm::vec2 Joystick::FromCentre(glm::vec2 pixels) const {
    const glm::vec2 scale = pixelScale();
    return (pixels - computedRect().center()) / glm::max(scale, glm::vec2(1e-6f));
}

glm::vec2 Joystick::BackgroundCentre() const {
    const glm::vec2 at = background ? background->rect.anchoredPosition : glm::vec2(0.0f);
    return computedRect().center() + at * pixelScale();
}

// Half the disc's size in pixels: 200 units at a scale of 1.5 give 150. It is kept above zero
// because BaseDrag divides by it.
glm::vec2 Joystick::BackgroundRadius() const {
    const glm::vec2 size = background ? background->rect.sizeDelta : rect.sizeDelta;
    return glm::max(size * 0.5f * pixelScale(), glm::vec2(1e-6f));
}

void Joystick::OnPointerDown(const engine::ui::PointerEvent& e) { BaseDown(e); }
void Joystick::OnPointerDrag(const engine::ui::PointerEvent& e) { BaseDrag(e); }
void Joystick::OnPointerUp(const engine::ui::PointerEvent&, bool) { BaseUp(); }
// A finger the interface lost (the window lost the focus) lets go like a lift.
void Joystick::OnPointerCancel() { OnPointerUp({}, false); }

void Joystick::BaseDown(const engine::ui::PointerEvent& e) {
    EnsureStarted();
    isDown = true;
    BaseDrag(e);
}

// With a radius of 100 pixels, a pointer 60 right of and 80 above the centre gives (0.6, 0.8); one
// 150 to the right gives 1.5, cut to 1.
void Joystick::BaseDrag(const engine::ui::PointerEvent& e) {
    EnsureStarted();
    const glm::vec2 radius = BackgroundRadius();
    const glm::vec2 offset = e.position - BackgroundCentre();
    // Screen y runs down; the stick's runs up.
    input = {offset.x / radius.x, -offset.y / radius.y};
    // Kept before the axis limit, dead zone and length cut, so it can be longer than 1. Release
    // does not clear it.
    originalInput = input;
    // The unused axis is dropped before the length is taken, so the dead zone measures only the
    // movement that counts.
    if (axisOptions == AxisOptions::Horizontal) input.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) input.x = 0.0f;
    const float length = glm::length(input);
    // Input past the dead zone is not rescaled: with a dead zone of 0.2 it jumps from 0 to just
    // over 0.2.
    if (length > deadZone) {
        if (length > 1.0f) input /= length;
    } else {
        input = glm::vec2(0.0f);
    }
    if (handle) {
        // Back from pixels to reference units, which anchored positions use; y is flipped again
        // because the screen runs down.
        const glm::vec2 r = radius / glm::max(pixelScale(), glm::vec2(1e-6f));
        handle->rect.anchoredPosition = glm::vec2(input.x, -input.y) * r * handleRange;
    }
}

void Joystick::Release() {
    input = glm::vec2(0.0f);
    if (handle) handle->rect.anchoredPosition = {0.0f, 0.0f};
    isDown = false;
}

void Joystick::BaseUp() { Release(); }

float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0.0f) return value;
    if (axisOptions != AxisOptions::Both) return Sign(value);
    const float length = glm::length(input);
    const float cosine = length > 0.0f ? glm::clamp(input.y / length, -1.0f, 1.0f) : 1.0f;
    const float angle = glm::degrees(std::acos(cosine));
    if (snapAxis == AxisOptions::Horizontal) return angle < 22.5f || angle > 157.5f ? 0.0f : Sign(value);
    return angle > 67.5f && angle < 112.5f ? 0.0f : Sign(value);
}

// --- FixedJoystick ---

void FixedJoystick::Start() {
    Joystick::Start();
    // Recorded before SetIdle dims the disc. Running Start again would record the dimmed value and
    // dim it further.
    if (background) initialBackgroundAlpha = background->alpha;
    SetIdle(true);
}

void FixedJoystick::SetIdle(bool on) {
    // Computed from the recorded alpha, not the current one, so repeated calls do not add up.
    if (background) background->alpha = initialBackgroundAlpha * (on ? idleAlphaRatio : 1.0f);
}

void FixedJoystick::SetIdleAlphaRatio(float ratio) {
    idleAlphaRatio = ratio;
    SetIdle(!isDown);
}

// Switching lets go of the stick at once, since the finger's later lift is ignored while it is
// off. Setting the same state again does not disturb a held stick.
void FixedJoystick::SetInteractable(bool on) {
    if (!background || background->interactable == on) return;
    background->interactable = on;
    Release();
}

void FixedJoystick::OnPointerDown(const engine::ui::PointerEvent& e) {
    EnsureStarted();
    if (!IsInteractable()) {
        ++refusedPresses;
        return;
    }
    SetIdle(false);
    BaseDown(e);
}

void FixedJoystick::OnPointerDrag(const engine::ui::PointerEvent& e) {
    if (IsInteractable()) BaseDrag(e);
}

void FixedJoystick::OnPointerUp(const engine::ui::PointerEvent&, bool) {
    if (!IsInteractable()) return;
    BaseUp();
    SetIdle(true);
}

// --- FloatingJoystick ---

void FloatingJoystick::Start() {
    Joystick::Start();
    if (background) {
        // The resting place and alpha are what SetIdle returns to, so both are taken before the
        // disc first moves or dims.
        initialBackgroundAlpha = background->alpha;
        initialAnchoredPosition = background->rect.anchoredPosition;
    }
    SetIdle(true);
}

void FloatingJoystick::SetIdle(bool on) {
    if (!background) return;
    if (on) {
        background->rect.anchoredPosition = initialAnchoredPosition;
        background->alpha = initialBackgroundAlpha * idleAlphaRatio;
    } else {
        background->alpha = initialBackgroundAlpha;
    }
}

// Also sends the disc home, because a lift that arrives while the stick is off does nothing.
void FloatingJoystick::SetInteractive(bool on) {
    if (!background || background->interactable == on) return;
    background->interactable = on;
    Release();
    background->rect.anchoredPosition = initialAnchoredPosition;
}

void FloatingJoystick::OnPointerDown(const engine::ui::PointerEvent& e) {
    EnsureStarted();
    if (!IsInteractable()) return;
    SetIdle(false);
    // The disc moves under the finger before BaseDown measures from its centre, so a press starts
    // near zero input and only dragging steers. IsInteractable has already ruled out a missing
    // background.
    background->rect.anchoredPosition = FromCentre(e.position);
    BaseDown(e);
}

void FloatingJoystick::OnPointerDrag(const engine::ui::PointerEvent& e) {
    if (IsInteractable()) BaseDrag(e);
}

void FloatingJoystick::OnPointerUp(const engine::ui::PointerEvent&, bool) {
    if (!IsInteractable()) return;
    SetIdle(true);
    BaseUp();
}

}  // namespace Velkor
