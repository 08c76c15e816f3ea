#pragma once

#include "engine/object/object.h"
#include "pilot/effects/player_effects_settings.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace Velkor::PlayerEffect {

// One timed effect on a pilot.
struct PlayerEffectInstance {
    std::string creatorUid;  // the pilot whose action created it
    std::shared_ptr<PlayerEffectsBaseSettings> settings;
    PlayerEffectId type = PlayerEffectId::Invincibility;
    float durationInSec = 0.0f;                    // seconds left
    float initialDurationInSec = 0.0f;             // the full time it was given
    engine::Ref<engine::GameObject> effectObject;  // lives as long as the effect
    bool showDuration = false;

    PlayerEffectInstance(PlayerEffectId type, float durationInSec, std::string creatorUid);
};

}  // namespace Velkor::PlayerEffect

namespace Velkor {
using PlayerEffect::PlayerEffectInstance;
}
