/*
 * Keeps which key and controller button fires each action, and moves that table to and from the
 * preferences as JSON. Current loads it once per application, starting from Defaults and laying
 * the stored entries over them. The Bind methods ask the Refusal methods first, so a code fires at
 * most one action, and the lookups depend on that. The arrows sit outside the table and are
 * answered by ArrowAction. A change reaches the preferences when Store is called.
 */
#include "controls/control_bindings.h"

#include "engine/io/preferences.h"
#include "engine/log/log.h"
#include "engine/loop/app_local.h"
#include "engine/util/bounded_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Velkor {
namespace {

using engine::Key;
using engine::PadButton;

// The optional stays empty until Current first loads it, which tells "not read yet" from "read and
// equal to the defaults".
engine::AppLocal<std::optional<ControlBindings>> current;

// Both loading and rebinding check against this list. The arrows are left out because they have
// fixed moves, so keys_ never holds one.
constexpr Key kBindableKeys[] = {Key::W, Key::A, Key::S, Key::D, Key::E, Key::Q, Key::R, Key::F, Key::Space, Key::LeftShift, Key::Backspace};
constexpr PadButton kBindablePad[] = {PadButton::South, PadButton::West, PadButton::North, PadButton::LeftShoulder,
                                      PadButton::RightShoulder, PadButton::Back, PadButton::LeftStick, PadButton::RightStick,
                                      PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight};

// The arrows fly whatever the bindings say.
std::optional<ControlAction> ArrowAction(Key key) {
    switch (key) {
        case Key::Up: return ControlAction::MoveUp;
        case Key::Down: return ControlAction::MoveDown;
        case Key::Left: return ControlAction::MoveLeft;
        case Key::Right: return ControlAction::MoveRight;
        default: return std::nullopt;
    }
}

template <class T, std::size_t N>
bool Among(const T (&list)[N], T v) {
    return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

template <class T>
std::optional<ControlAction> Holder(const std::array<T, kControlActionCount>& bound, T v) {
    // The index is the action's number. The first match is the sole one, because loading and
    // binding both keep the codes distinct.
    for (std::size_t i = 0; i < bound.size(); ++i)
        if (bound[i] == v) return static_cast<ControlAction>(i);
    return std::nullopt;
}

// The stored action-to-code entries of one device, each code given to `bindable` first; none when
// the text is not such a list.
template <class Code, std::size_t N, class Bindable>
void ReadInto(const engine::Preferences& prefs, const char* key, std::array<Code, N>& bound, Bindable bindable) {
    const std::string text = prefs.GetString(key);
    if (text.empty()) return;
    // A list of bindings is one level deep: anything deeper is not one.
    const auto j = engine::ParseBoundedJson(text, 1);
    if (!j.is_object()) {
        engine::Log::Warning("[ControlBindings:Load] {0} is not a list of bindings; the defaults stand.", key);
        return;
    }
    // Entries go into a copy, so a list rejected further down leaves the bindings as they were.
    auto read = bound;
    for (const auto& [name, value] : j.items()) {
        const auto action = engine::TryParseEnum<ControlAction>(name);
        // A bad entry is skipped by itself and its action keeps the default, while the rest of the
        // list is still read.
        if (!action || !value.is_number_integer() || static_cast<std::size_t>(*action) >= N) continue;
        const int code = value.template get<int>();
        if (code > 0 && code < 256 && bindable(static_cast<Code>(code))) read[static_cast<std::size_t>(*action)] = static_cast<Code>(code);
    }
    // Read as a whole, so a swap stored is a swap read; one code twice is damage.
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t k = i + 1; k < N; ++k)
            if (read[i] == read[k]) {
                engine::Log::Warning("[ControlBindings:Load] {0} binds one key twice; the defaults stand.", key);
                return;
            }
    bound = read;
}

}  // namespace

ControlBindings ControlBindings::Defaults() {
    ControlBindings b;
    // The order is that of ControlAction: up, down, left, right, capture, skill.
    b.keys_ = {Key::W, Key::S, Key::A, Key::D, Key::Space, Key::E};
    b.pad_ = {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight, PadButton::South, PadButton::RightShoulder};
    return b;
}

// Keys and controller buttons are read apart, so damage in one list leaves the other in force.
ControlBindings ControlBindings::Load(const engine::Preferences& prefs) {
    ControlBindings b = Defaults();
    // A file edited by hand can't bind the back key, an arrow or one key twice.
    ReadInto(prefs, kKeysKey, b.keys_, [](Key k) { return Among(kBindableKeys, k); });
    ReadInto(prefs, kPadKey, b.pad_, [](PadButton p) { return Among(kBindablePad, p); });
    return b;
}

// Writes each action, defaults included, under its name with the code as a number. Renumbering Key
// or PadButton would therefore change what saved bindings mean.
void ControlBindings::Store(engine::Preferences& prefs) const {
    nlohmann::json keys = nlohmann::json::object(), pad = nlohmann::json::object();
    for (std::size_t i = 0; i < kControlActionCount; ++i) {
        const auto name = engine::EnumToString(static_cast<ControlAction>(i));
        keys[name] = static_cast<int>(keys_[i]);
        pad[name] = static_cast<int>(pad_[i]);
    }
    prefs.SetString(kKeysKey, keys.dump());
    prefs.SetString(kPadKey, pad.dump());
}

ControlBindings& ControlBindings::Current() {
    auto* bindings = current.Find();
    // With no application running (a tool, a unit test) there is nothing stored to read.
    static ControlBindings none = Defaults();
    if (!bindings) return none;
    // Loaded on the first call and kept, so later edits to the preferences are not seen here.
    if (!*bindings) *bindings = Load(engine::Preferences::Shared());
    return **bindings;
}

std::optional<ControlAction> ControlBindings::ActionOfKey(Key key) const {
    if (auto arrow = ArrowAction(key)) return arrow;
    return Holder(keys_, key);
}

std::optional<ControlAction> ControlBindings::ActionOfPad(PadButton button) const { return Holder(pad_, button); }

// An action's own arrow is accepted before anything else. Other arrows pass the second check to
// get the more useful answer: Left for Capture gives "Left is already Move left". The key an
// action already has is no conflict.
std::string ControlBindings::KeyRefusal(ControlAction action, Key key) const {
    if (ArrowAction(key) == action) return {};
    if (!Among(kBindableKeys, key) && !ArrowAction(key)) return KeyLabel(key) + " is the game's own key";
    if (auto holder = ActionOfKey(key); holder && *holder != action) return KeyLabel(key) + " is already " + ControlActionLabel(*holder);
    return {};
}

std::string ControlBindings::PadRefusal(ControlAction action, PadButton button) const {
    if (!Among(kBindablePad, button)) return PadLabel(button) + " is the game's own button";
    if (auto holder = ActionOfPad(button); holder && *holder != action) return PadLabel(button) + " is already " + ControlActionLabel(*holder);
    return {};
}

// True means the key fires the action afterwards. An action's own arrow gives true with nothing
// stored; another action's arrow gives false, and so does a refused key, since its empty
// ArrowAction equals no action.
bool ControlBindings::BindKey(ControlAction action, Key key) {
    // An arrow is its own move already; binding one changes nothing.
    if (!KeyRefusal(action, key).empty() || ArrowAction(key)) return ArrowAction(key) == action;
    keys_[static_cast<std::size_t>(action)] = key;
    return true;
}

// Replaces the action's former button, which becomes free for another action.
bool ControlBindings::BindPad(ControlAction action, PadButton button) {
    if (!PadRefusal(action, button).empty()) return false;
    pad_[static_cast<std::size_t>(action)] = button;
    return true;
}

// The array is indexed by key number, and a key numbered past its end reads as not held. An arrow
// counts alongside the bound key, so Up still moves up when MoveUp is on another key.
bool ControlBindings::KeyHeld(ControlAction action, const std::array<bool, 32>& held) const {
    const auto at = [&](Key k) { return static_cast<std::size_t>(k) < held.size() && held[static_cast<std::size_t>(k)]; };
    if (at(KeyFor(action))) return true;
    for (Key arrow : {Key::Up, Key::Down, Key::Left, Key::Right})
        if (ArrowAction(arrow) == action && at(arrow)) return true;
    return false;
}

const char* ControlActionLabel(ControlAction a) {
    switch (a) {
        case ControlAction::MoveUp: return "Move up";
        case ControlAction::MoveDown: return "Move down";
        case ControlAction::MoveLeft: return "Move left";
        case ControlAction::MoveRight: return "Move right";
        case ControlAction::Capture: return "Capture and shoot";
        case ControlAction::Skill: return "Skill";
    }
    // Reached just for a value outside the enumerators. With no default case, a compiler that
    // warns about unhandled enumerators can point out a new action.
    return "";
}

// These words also begin the refusal messages, so Other must yield a usable subject: "That key is
// the game's own key".
std::string KeyLabel(Key key) {
    switch (key) {
        case Key::Up: return "Up";
        case Key::Down: return "Down";
        case Key::Left: return "Left";
        case Key::Right: return "Right";
        case Key::Space: return "Space";
        case Key::Enter: return "Enter";
        case Key::Escape: return "Esc";
        case Key::Tab: return "Tab";
        case Key::Backspace: return "Backspace";
        case Key::LeftShift: return "Shift";
        case Key::Backquote: return "`";
        case Key::W: return "W";
        case Key::A: return "A";
        case Key::S: return "S";
        case Key::D: return "D";
        case Key::E: return "E";
        case Key::Q: return "Q";
        case Key::R: return "R";
        case Key::F: return "F";
        case Key::F1: return "F1";
        case Key::F2: return "F2";
        case Key::F3: return "F3";
        case Key::F10: return "F10";
        case Key::F11: return "F11";
        case Key::F12: return "F12";
        case Key::Other: break;
    }
    return "That key";
}

// The face buttons are named by the letters of an Xbox-style controller, South being (A). Other
// gives a general phrase that still reads well in PadRefusal.
std::string PadLabel(PadButton button) {
    switch (button) {
        case PadButton::South: return "(A)";
        case PadButton::East: return "(B)";
        case PadButton::West: return "(X)";
        case PadButton::North: return "(Y)";
        case PadButton::LeftShoulder: return "LB";
        case PadButton::RightShoulder: return "RB";
        case PadButton::Back: return "Back";
        case PadButton::Start: return "Start";
        case PadButton::LeftStick: return "L3";
        case PadButton::RightStick: return "R3";
        case PadButton::DpadUp: return "D-pad up";
        case PadButton::DpadDown: return "D-pad down";
        case PadButton::DpadLeft: return "D-pad left";
        case PadButton::DpadRight: return "D-pad right";
        case PadButton::Other: break;
    }
    return "That button";
}

}  // namespace Velkor
