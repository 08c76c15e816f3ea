#pragma once

#include "core/types/game_enums.h"

namespace engine {
class GameObject;
}

namespace Velkor {

// A timed effect as a pilot view shows it: its countdown runs for display only; the match view
// adds and removes it from the room's effect events.
struct ViewEffect {
    PlayerEffectId kind = PlayerEffectId::Invincibility;
    float durationInSec = 0.0f;
    float initialDurationInSec = 0.0f;
    bool showDuration = false;  // drives the person's head bar
    engine::GameObject* effectObject = nullptr;
};

}  // namespace Velkor
