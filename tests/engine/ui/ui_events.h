#pragma once

#include "engine/input/input_event.h"

#include <string>
#include <utility>

namespace velkor::testing {

// Device events as the platform hands them to the interface.
inline engine::InputEvent PointerAt(engine::InputEvent::Type type, glm::vec2 p, std::int64_t finger = 0) {
    engine::InputEvent e;
    e.type = type;
    e.position = p;
    e.finger = finger;
    return e;
}
inline engine::InputEvent KeyDown(engine::Key k) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::KeyDown;
    e.key = k;
    return e;
}
inline engine::InputEvent PadDown(engine::PadButton b) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::PadButtonDown;
    e.padButton = b;
    return e;
}
inline engine::InputEvent Typed(std::string text) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::TextInput;
    e.text = std::move(text);
    return e;
}

}  // namespace velkor::testing
