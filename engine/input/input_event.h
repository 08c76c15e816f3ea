#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace engine {

// The keys the game names; any other key arrives as Other with its raw code.
enum class Key : std::uint8_t {
    Other,
    W,
    A,
    S,
    D,
    E,
    Q,
    R,
    F,
    Up,
    Down,
    Left,
    Right,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    F1,
    F2,
    F3,
    F10,
    F11,
    F12,
    Backquote,
};

enum class PadButton : std::uint8_t {
    Other,
    South,
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    Back,
    Start,
    LeftStick,
    RightStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};

enum class PadAxis : std::uint8_t {
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger
};

enum class MouseButton : std::uint8_t {
    Left,
    Middle,
    Right,
    Other
};

// One thing a device did, already in the window's drawable pixels (top-left origin, y down).
struct InputEvent {
    enum class Type : std::uint8_t {
        KeyDown,
        KeyUp,
        TextInput,
        MouseDown,
        MouseUp,
        MouseMove,
        MouseWheel,
        TouchDown,
        TouchMove,
        TouchUp,
        PadButtonDown,
        PadButtonUp,
        PadAxisMoved,
        PadAdded,
        PadRemoved,
        WindowResized,
        FocusLost,
        Quit,
    };
    Type type = Type::Quit;
    Key key = Key::Other;
    int rawKey = 0;       // the platform's key code, for keys without a name
    bool repeat = false;  // a key held long enough to repeat
    MouseButton mouseButton = MouseButton::Left;
    glm::vec2 position{0.0f};  // pointer or finger, pixels
    glm::vec2 delta{0.0f};     // movement, or wheel steps
    std::int64_t finger = 0;   // which touch
    int pad = -1;              // which controller
    PadButton padButton = PadButton::Other;
    PadAxis padAxis = PadAxis::LeftX;
    float value = 0.0f;  // an axis in [-1, 1] (y down is +), triggers in [0, 1]
    std::string text;    // typed text (UTF-8)
};

}  // namespace engine
