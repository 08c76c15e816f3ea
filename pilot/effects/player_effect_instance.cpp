/*
 * Builds a timed effect, storing its duration twice so one copy can run down, and looks up its
 * settings, which stay null without a manager.
 */
#include "pilot/effects/player_effect_instance.h"

#include "pilot/effects/player_effect_manager.h"

namespace Velkor::PlayerEffect {

PlayerEffectInstance::PlayerEffectInstance(PlayerEffectId t, float duration, std::string creator)
    : creatorUid(std::move(creator)), type(t), durationInSec(duration), initialDurationInSec(duration) {
    if (auto* manager = PlayerEffectManager::Instance()) settings = manager->Get(t);
}

}  // namespace Velkor::PlayerEffect
