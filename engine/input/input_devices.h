#pragma once

#include "engine/input/input_event.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// What is held down right now, kept in step with the events handed out.
struct InputSnapshot {
    std::array<bool, 32> keys{};
    std::array<bool, 4> mouseButtons{};
    glm::vec2 mouse{0.0f};
    bool HeldKey(Key k) const { return keys[static_cast<std::size_t>(k)]; }
    bool HeldMouse(MouseButton b) const { return mouseButtons[static_cast<std::size_t>(b)]; }
};

// The window's devices: keyboard, mouse, touch and game controllers, turned into InputEvents.
// Controllers are opened as they are plugged in; the first one connected also rumbles.
class InputDevices {
public:
    InputDevices();
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Takes every pending device event. `pixelScale` is drawable pixels per window unit, and
    // `drawable` the drawable size (touches come as shares of it).
    std::vector<InputEvent> Poll(float pixelScale, glm::vec2 drawable);
    const InputSnapshot& snapshot() const { return snapshot_; }

    int PadCount() const;
    // Rumbles the first controller: motors 0 to 1 for `seconds`. False with no controller or none
    // that rumbles.
    bool Rumble(float lowFrequency, float highFrequency, float seconds);

    // Typed text arrives as TextInput while on (for a name field).
    void SetTextInput(bool on);
    // Where the text being typed is, in window pixels: the input method's window opens beside it.
    void SetTextInputArea(glm::vec2 min, glm::vec2 max);

    // Sees each platform event (an SDL_Event) first; returning true keeps it from the game, as
    // the developer overlay does while the pointer is over it.
    void SetRawEventHook(std::function<bool(const void*)> hook) { hook_ = std::move(hook); }

private:
    struct Pads;
    std::unique_ptr<Pads> pads_;
    InputSnapshot snapshot_;
    std::function<bool(const void*)> hook_;
};

}  // namespace engine
