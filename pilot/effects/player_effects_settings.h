#pragma once

#include "core/json/json_form.h"
#include "core/types/game_enums.h"

#include <string>

namespace Velkor::PlayerEffect {

using Velkor::PlayerEffectId;

// One effect kind's settings, one asset per kind under Settings/PlayerEffects. The looks are the
// views' business; a kind uses the template fields it needs and leaves the others empty.
struct PlayerEffectsBaseSettings {
    static constexpr const char* kTypeName = "PlayerEffectsBaseSettings";
    PlayerEffectId id = PlayerEffectId::Invincibility;
    bool debuff = false;                // counts towards assists when its carrier dies
    std::string effectPrefab;           // Shield: the simulation's bubble
    std::string effectViewPrefab;       // Invincibility, Root, Shield
    std::string startEffectViewPrefab;  // Blitz
    std::string endEffectViewPrefab;    // Blitz
};
VELKOR_RECORD(PlayerEffectsBaseSettings, id, debuff, effectPrefab, effectViewPrefab, startEffectViewPrefab,
              endEffectViewPrefab)

}  // namespace Velkor::PlayerEffect
