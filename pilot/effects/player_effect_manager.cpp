/*
 * Loads the effect settings into a map keyed by kind and answers lookups from it; a failed load
 * fails the start-up.
 */
#include "pilot/effects/player_effect_manager.h"

namespace Velkor::PlayerEffect {

engine::Task<bool> PlayerEffectManager::OnInitializeAsync() {
    if (!settings.Load()) co_return false;
    effectMap.clear();
    for (const auto& s : settings.data) effectMap[s->id] = s;  // a later asset of the same kind wins
    // The results are dropped: this asks for each kind up to Blitz so that a missing asset is
    // logged at start-up, without failing it.
    for (int id = 0; id <= static_cast<int>(PlayerEffectId::Blitz); ++id) Get(static_cast<PlayerEffectId>(id));
    co_return true;
}

std::shared_ptr<PlayerEffectsBaseSettings> PlayerEffectManager::Get(PlayerEffectId id) const {
    auto it = effectMap.find(id);
    if (it != effectMap.end()) return it->second;
    engine::Log::Error("[PlayerEffectManager:Get] Can't find {0}", engine::EnumToString(id));
    return nullptr;
}

}  // namespace Velkor::PlayerEffect
