#pragma once

#include "engine/input/input_event.h"
#include "engine/util/enum_names.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace engine {
class Preferences;
}

namespace Velkor {

// What a player can bind a key or a controller button to.
VELKOR_ENUM(ControlAction, MoveUp = 0, MoveDown = 1, MoveLeft = 2, MoveRight = 3, Capture = 4, Skill = 5)
inline constexpr std::size_t kControlActionCount = 6;

// The keys and controller buttons that fire each action. The arrows always fly, the right mouse
// button always holds the skill and the left stick always steers, whatever is bound; Escape, the
// controller's East and Start are the back key and never bound.
class ControlBindings {
public:
    // The stored preferences holding them, as JSON text: action name to key or button name.
    static constexpr const char* kKeysKey = "KeyBindings";
    static constexpr const char* kPadKey = "PadBindings";

    static ControlBindings Defaults();
    // Reads the stored bindings; an entry missing, unknown or taken twice keeps its default.
    static ControlBindings Load(const engine::Preferences& prefs);
    void Store(engine::Preferences& prefs) const;
    // The running application's, read from its preferences when first asked for; what the settings
    // change and the controls read. With no application: the defaults.
    static ControlBindings& Current();

    engine::Key KeyFor(ControlAction a) const { return keys_[static_cast<std::size_t>(a)]; }
    engine::PadButton PadFor(ControlAction a) const { return pad_[static_cast<std::size_t>(a)]; }

    // The action a key or button already fires (the fixed arrows included); none when free.
    std::optional<ControlAction> ActionOfKey(engine::Key key) const;
    std::optional<ControlAction> ActionOfPad(engine::PadButton button) const;
    // Why `key` cannot fire `action`, or empty when it can: a key the game keeps for itself, or one
    // another action has. A refused binding changes nothing.
    std::string KeyRefusal(ControlAction action, engine::Key key) const;
    std::string PadRefusal(ControlAction action, engine::PadButton button) const;
    bool BindKey(ControlAction action, engine::Key key);
    bool BindPad(ControlAction action, engine::PadButton button);

    bool KeyHeld(ControlAction action, const std::array<bool, 32>& held) const;

private:
    std::array<engine::Key, kControlActionCount> keys_{};
    std::array<engine::PadButton, kControlActionCount> pad_{};
};

// "Move up", "Capture and shoot", ...
const char* ControlActionLabel(ControlAction a);
// How a key or button is shown to a player: "W", "Space", "(A)", "RB".
std::string KeyLabel(engine::Key key);
std::string PadLabel(engine::PadButton button);

}  // namespace Velkor
