/*
 * Turns the frame's input events into held keys, buttons, axes and a cursor. Feed keeps the events
 * and passes them in order to Apply, which updates the held state; the direction and stick queries
 * are computed from that state on demand. Apply also numbers the events, and CursorSteers compares
 * those numbers to tell whether the cursor or a steering control was used last.
 */
#include "controls/device_input.h"

#include "engine/loop/app_local.h"

namespace Velkor {
namespace {

engine::AppLocal<DeviceInput> current;

template <typename A, typename E, typename V>
void Set(A& held, E which, V value) {
    const auto i = static_cast<std::size_t>(which);
    // A code past the end of its array is dropped rather than written out of bounds.
    if (i < held.size()) held[i] = value;
}

}  // namespace

DeviceInput* DeviceInput::Current() { return current.Find(); }

void DeviceInput::Feed(const std::vector<engine::InputEvent>& events) {
    events_ = events;
    for (const auto& e : events_) Apply(e);
}

namespace {

template <class Held>
glm::vec2 Direction(Held held) {
    glm::vec2 d(0.0f);
    if (held(ControlAction::MoveUp)) d.y += 1.0f;
    if (held(ControlAction::MoveDown)) d.y -= 1.0f;
    if (held(ControlAction::MoveRight)) d.x += 1.0f;
    if (held(ControlAction::MoveLeft)) d.x -= 1.0f;
    // Up and right together give about (0.71, 0.71). Zero is returned as it is, because
    // normalizing it would divide by zero.
    return d == glm::vec2(0.0f) ? d : glm::normalize(d);
}

// Relies on the four moves coming first in ControlAction, with MoveRight the last of them.
bool IsMove(std::optional<ControlAction> a) { return a && *a <= ControlAction::MoveRight; }

}  // namespace

glm::vec2 DeviceInput::KeysDirection() const {
    return Direction([this](ControlAction a) { return HeldAction(a); });
}

glm::vec2 DeviceInput::PadButtonsDirection() const {
    return Direction([this](ControlAction a) { return HeldPadAction(a); });
}

glm::vec2 DeviceInput::Stick(engine::PadAxis x, engine::PadAxis y) const {
    const glm::vec2 v(PadAxis(x), -PadAxis(y));
    const float length = glm::length(v);
    if (length <= kStickDeadZone) return glm::vec2(0.0f);
    // The push is not rescaled past the dead zone, so 0.2 stays 0.2, while a corner at (1, 1) is
    // cut to unit length.
    return length > 1.0f ? v / length : v;
}

glm::vec2 DeviceInput::LeftStick() const { return Stick(engine::PadAxis::LeftX, engine::PadAxis::LeftY); }
glm::vec2 DeviceInput::RightStick() const { return Stick(engine::PadAxis::RightX, engine::PadAxis::RightY); }

bool DeviceInput::CursorSteers() const {
    if (KeysDirection() != glm::vec2(0.0f) || LeftStick() != glm::vec2(0.0f) || PadButtonsDirection() != glm::vec2(0.0f)) return false;
    return cursorMovedAt_ > steeredAt_;
}

// The cursor, the event counts and the last device used are kept.
void DeviceInput::Clear() {
    events_.clear();
    keys_.fill(false);
    mouse_.fill(false);
    pad_.fill(false);
    axes_.fill(0.0f);
}

void DeviceInput::Apply(const engine::InputEvent& e) {
    using T = engine::InputEvent::Type;
    // Counting events instead of reading a clock gives a replay the same order.
    ++seen_;
    switch (e.type) {
        case T::KeyDown:
            if (e.key != engine::Key::Other) Set(keys_, e.key, true);
            if (!e.repeat && IsMove(bindings().ActionOfKey(e.key))) steeredAt_ = seen_;
            padLastUsed_ = false;
            break;
        case T::KeyUp:
            if (e.key != engine::Key::Other) Set(keys_, e.key, false);
            // A release counts as steering too, so the cursor must move again after it to take
            // over.
            if (IsMove(bindings().ActionOfKey(e.key))) steeredAt_ = seen_;
            break;
        case T::MouseDown:
        case T::MouseUp:
            Set(mouse_, e.mouseButton, e.type == T::MouseDown);
            cursor_ = e.position;
            padLastUsed_ = false;
            break;
        case T::MouseMove:
            cursor_ = e.position;
            cursorMovedAt_ = seen_;
            padLastUsed_ = false;
            break;
        case T::PadButtonDown:
        case T::PadButtonUp:
            if (e.padButton != engine::PadButton::Other) Set(pad_, e.padButton, e.type == T::PadButtonDown);
            if (IsMove(bindings().ActionOfPad(e.padButton))) steeredAt_ = seen_;
            padLastUsed_ = true;
            break;
        case T::PadAxisMoved:
            Set(axes_, e.padAxis, e.value);
            // Small readings of a resting stick stay in the dead zone and don't take control from
            // the cursor.
            if (LeftStick() != glm::vec2(0.0f) || RightStick() != glm::vec2(0.0f)) {
                steeredAt_ = seen_;
                padLastUsed_ = true;
            }
            break;
        case T::PadRemoved:
            // A controller that is gone can't send releases, so what it held is let go here.
            pad_.fill(false);
            axes_.fill(0.0f);
            break;
        case T::FocusLost:
            // Keys let go while another window had the focus never come back up.
            keys_.fill(false);
            mouse_.fill(false);
            break;
        default: break;
    }
}

}  // namespace Velkor
