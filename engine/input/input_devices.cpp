/*
 * Turns SDL's event queue into the engine's InputEvents and keeps a snapshot of what is held down.
 * Poll is the centre: it offers each SDL event to the raw hook, translates it with the small To...
 * functions, updates the snapshot or the list of open controllers, and returns the events in the
 * order SDL gave them. A controller's number is its place in that list, which PadCount and Rumble
 * also read. The constructor starts the SDL subsystems that the controllers need, and the
 * destructor closes the controllers before it stops them.
 */
#include "engine/input/input_devices.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Goes by keycode, which follows the keyboard layout, not by physical position. Unlisted keys all
// become Other, and Poll keeps their code in rawKey.
Key ToKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_e: return Key::E;
        case SDLK_q: return Key::Q;
        case SDLK_r: return Key::R;
        case SDLK_f: return Key::F;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;  // a phone's back key arrives as AC_BACK
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_F1: return Key::F1;
        case SDLK_F2: return Key::F2;
        case SDLK_F3: return Key::F3;
        case SDLK_F10: return Key::F10;
        case SDLK_F11: return Key::F11;
        case SDLK_F12: return Key::F12;
        case SDLK_BACKQUOTE: return Key::Backquote;
        default: return Key::Other;
    }
}

// Face buttons are named by where they sit, so SDL's A, the bottom one, is South.
PadButton ToPadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return PadButton::Other;
    }
}

// PadAxis has no Other value, so an unknown axis returns false with out untouched, and Poll drops
// the event.
bool ToPadAxis(Uint8 a, PadAxis& out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::LeftTrigger; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::RightTrigger; return true;
        default: return false;
    }
}

MouseButton ToMouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        default: return MouseButton::Other;
    }
}

}  // namespace

// Defined here so that the header needs no SDL types.
struct InputDevices::Pads {
    // SDL names a controller by its instance id in later events, so the id is kept beside the
    // handle that closes it.
    struct Open {
        SDL_JoystickID id;
        SDL_GameController* controller;
    };
    std::vector<Open> open;  // in the order they were connected

    // Gives the controller's number for the game, or -1 for an id that isn't open, which is also
    // InputEvent's default for pad.
    int IndexOf(SDL_JoystickID id) const {
        for (std::size_t i = 0; i < open.size(); ++i)
            if (open[i].id == id) return static_cast<int>(i);
        return -1;
    }
    ~Pads() {
        for (auto& p : open) SDL_GameControllerClose(p.controller);
    }
};

InputDevices::InputDevices() : pads_(std::make_unique<Pads>()) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    // On a desktop a touch must not also arrive as a mouse click, nor a click as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL can start with text input already on. Stopping it here means TextInput events come only
    // after SetTextInput(true).
    SDL_StopTextInput();
}

InputDevices::~InputDevices() {
    // Closes the controllers while their subsystem still runs; left to the member's own
    // destruction, this would come after the quit below.
    pads_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

int InputDevices::PadCount() const { return static_cast<int>(pads_->open.size()); }

void InputDevices::SetTextInput(bool on) {
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void InputDevices::SetTextInputArea(glm::vec2 min, glm::vec2 max) {
    // Corners become a position and a size of at least 1 by 1. From (10.6, 20) to (10.9, 44) gives
    // x 10, y 20, width 1 and height 24.
    SDL_Rect r{int(min.x), int(min.y), int(std::max(1.0f, max.x - min.x)), int(std::max(1.0f, max.y - min.y))};
    SDL_SetTextInputRect(&r);
}

// Plays on the controller that has been connected longest. An empty list or a duration of zero or
// less returns false without calling SDL.
bool InputDevices::Rumble(float low, float high, float seconds) {
    if (pads_->open.empty() || seconds <= 0.0f) return false;
    // Maps 0 to 1 onto SDL's 16-bit motor strength, so 0.5 becomes 32767. Clamping first keeps the
    // cast in range.
    auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    // Capped at 10 seconds before the conversion, so a huge duration can't overflow the integer;
    // 0.25 gives 250 ms.
    const auto ms = static_cast<Uint32>(std::min(seconds, 10.0f) * 1000.0f);
    return SDL_GameControllerRumble(pads_->open.front().controller, motor(low), motor(high), ms) == 0;
}

// In the switch below, break leads to the push_back at the end, while continue goes on to the next
// SDL event and hands out nothing. A new case must pick one of the two on purpose.
std::vector<InputEvent> InputDevices::Poll(float pixelScale, glm::vec2 drawable) {
    std::vector<InputEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // An event the hook takes goes no further: it yields no InputEvent and changes neither the
        // snapshot nor the controller list.
        if (hook_ && hook_(&e)) continue;
        // Fresh for each event, so fields that a case doesn't set keep their defaults.
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT: ev.type = InputEvent::Type::Quit; break;
            case SDL_WINDOWEVENT:
                // Other window events, such as moves or exposure, are dropped.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    ev.type = InputEvent::Type::WindowResized;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    ev.type = InputEvent::Type::FocusLost;
                else
                    continue;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                ev.key = ToKey(e.key.keysym.sym);
                ev.rawKey = e.key.keysym.sym;
                ev.repeat = e.key.repeat != 0;
                // Key's values are the indexes, and the last, Backquote, is 25, within the
                // snapshot's 32 slots. Keys without a name share slot 0. A repeat arrives as
                // another key down and leaves the slot true.
                snapshot_.keys[static_cast<std::size_t>(ev.key)] = e.type == SDL_KEYDOWN;
                break;
            case SDL_TEXTINPUT:
                ev.type = InputEvent::Type::TextInput;
                // Copies the characters out, since the next SDL_PollEvent overwrites e.
                ev.text = e.text.text;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Drops mouse events that SDL made from a touch. The finger cases below already
                // report it, and a tap would otherwise count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
                ev.mouseButton = ToMouseButton(e.button.button);
                // SDL reports the mouse in window units. With a pixelScale of 2, a click at (100,
                // 50) becomes (200, 100).
                ev.position = glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * pixelScale;
                snapshot_.mouseButtons[static_cast<std::size_t>(ev.mouseButton)] = e.type == SDL_MOUSEBUTTONDOWN;
                snapshot_.mouse = ev.position;
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = InputEvent::Type::MouseMove;
                ev.position = glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * pixelScale;
                ev.delta = glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)) * pixelScale;
                snapshot_.mouse = ev.position;
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) continue;
                ev.type = InputEvent::Type::MouseWheel;
                ev.delta = {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
                // The place comes from the last mouse move or click, and the delta stays in wheel
                // steps, unscaled.
                ev.position = snapshot_.mouse;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                ev.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                          : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                   : InputEvent::Type::TouchMove;
                ev.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
                // Finger positions come as shares of the window, so 0.5 across a drawable 1920
                // wide is 960. pixelScale plays no part here.
                ev.position = glm::vec2(e.tfinger.x, e.tfinger.y) * drawable;
                ev.delta = glm::vec2(e.tfinger.dx, e.tfinger.dy) * drawable;
                break;
            case SDL_CONTROLLERDEVICEADDED: {
                // For this event which is a device index, good only for opening. Removal, button
                // and axis events carry the instance id, so that is looked up next and stored.
                SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
                if (!c) continue;
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                if (pads_->IndexOf(id) >= 0) {
                    // Opening an open controller again only raises SDL's reference count, and this
                    // close gives that reference back.
                    SDL_GameControllerClose(c);  // already open: SDL reports pads present at start twice
                    continue;
                }
                pads_->open.push_back({id, c});
                ev.type = InputEvent::Type::PadAdded;
                ev.pad = static_cast<int>(pads_->open.size()) - 1;
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED: {
                const int index = pads_->IndexOf(e.cdevice.which);
                if (index < 0) continue;
                SDL_GameControllerClose(pads_->open[static_cast<std::size_t>(index)].controller);
                // Later controllers move down one: with three connected, removing number 0 turns 1
                // and 2 into 0 and 1. The PadRemoved event carries the number held before the
                // shift, and events after it use the new ones.
                pads_->open.erase(pads_->open.begin() + index);
                ev.type = InputEvent::Type::PadRemoved;
                ev.pad = index;
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::PadButtonDown : InputEvent::Type::PadButtonUp;
                // Looked up for each event, since a removal may have changed the number; -1 if the
                // id isn't open.
                ev.pad = pads_->IndexOf(e.cbutton.which);
                ev.padButton = ToPadButton(e.cbutton.button);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (!ToPadAxis(e.caxis.axis, ev.padAxis)) continue;
                ev.type = InputEvent::Type::PadAxisMoved;
                // Triggers run from 0 to 32767 in SDL, so the division below puts them in [0, 1]
                // without a case of their own.
                ev.pad = pads_->IndexOf(e.caxis.which);
                // -32768..32767 to [-1, 1], so full left and full right are equally far.
                ev.value = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
                break;
            default: continue;
        }
        out.push_back(std::move(ev));
    }
    return out;
}

}  // namespace engine
