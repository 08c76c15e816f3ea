#pragma once

#include "controls/control_bindings.h"
#include "engine/input/input_event.h"

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <vector>

namespace Velkor {

// What the person's devices hold this frame, as the controls read it: the events the interface did
// not take, and the keys, buttons, sticks and cursor that those events left held. Everything is
// worked out from the events alone, so replaying recorded events replays the controls exactly.
class DeviceInput {
public:
    // The running application's; null with none running.
    static DeviceInput* Current();

    // The frame's events, before the tick that reads them. Replaces the last frame's events; what
    // is held carries over.
    void Feed(const std::vector<engine::InputEvent>& events);
    // Forgets everything held (focus lost, a new match).
    void Clear();

    const std::vector<engine::InputEvent>& events() const { return events_; }
    bool HeldKey(engine::Key key) const { return keys_[static_cast<std::size_t>(key)]; }
    bool HeldMouse(engine::MouseButton button) const { return mouse_[static_cast<std::size_t>(button)]; }
    bool HeldPad(engine::PadButton button) const { return pad_[static_cast<std::size_t>(button)]; }
    // -1 to 1, y down as the devices give it.
    float PadAxis(engine::PadAxis axis) const { return axes_[static_cast<std::size_t>(axis)]; }
    glm::vec2 cursor() const { return cursor_; }
    // The movement keys held as one direction on the arena (up the screen +y), unit length or
    // zero: opposite keys cancel, diagonals are no faster.
    glm::vec2 KeysDirection() const;
    // The same for the controller buttons bound to the moves (the D-pad unless rebound).
    glm::vec2 PadButtonsDirection() const;
    // Whether an action's key (or controller button) is held, as bound now.
    bool HeldAction(ControlAction action) const { return bindings().KeyHeld(action, keys_); }
    bool HeldPadAction(ControlAction action) const { return HeldPad(bindings().PadFor(action)); }
    // Whether the controller was the last device used (a button or a stick), not the keys or mouse.
    bool padLastUsed() const { return padLastUsed_; }
    // The bindings read; the application's own unless a test gives others.
    const ControlBindings& bindings() const { return bindings_ ? *bindings_ : ControlBindings::Current(); }
    void UseBindings(const ControlBindings* bindings) { bindings_ = bindings; }
    // A controller stick with its y turned up, zero inside the resting dead zone.
    glm::vec2 LeftStick() const;
    glm::vec2 RightStick() const;
    static constexpr float kStickDeadZone = 0.15f;
    // Whether the cursor steers the ship: it moved after the last movement key or stick push, and
    // neither is held now. The keys and the controller take over as soon as they are used.
    bool CursorSteers() const;

private:
    void Apply(const engine::InputEvent& e);
    glm::vec2 Stick(engine::PadAxis x, engine::PadAxis y) const;

    std::vector<engine::InputEvent> events_;
    std::array<bool, 32> keys_{};
    std::array<bool, 4> mouse_{};
    std::array<bool, 16> pad_{};
    std::array<float, 6> axes_{};
    glm::vec2 cursor_{0.0f};
    // Event counts at the cursor's last move and at the last movement key or stick change.
    std::size_t seen_ = 0;
    std::size_t cursorMovedAt_ = 0;
    std::size_t steeredAt_ = 0;
    bool padLastUsed_ = false;
    const ControlBindings* bindings_ = nullptr;
};

}  // namespace Velkor
