#pragma once

#include "core/settings/settings_loader.h"
#include "core/startup/base_manager.h"
#include "pilot/effects/player_effects_settings.h"

#include <map>
#include <memory>

namespace Velkor::PlayerEffect {

// The effect kinds' settings, loaded once at start-up.
class PlayerEffectManager : public BaseManager<PlayerEffectManager> {
public:
    static constexpr const char* kTypeName = "PlayerEffectManager";

    ResourceSettingsDirLoader<PlayerEffectsBaseSettings> settings{"Settings/PlayerEffects"};
    std::map<PlayerEffectId, std::shared_ptr<PlayerEffectsBaseSettings>> effectMap;

    // None (and an error line) for a kind with no asset.
    std::shared_ptr<PlayerEffectsBaseSettings> Get(PlayerEffectId id) const;

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor::PlayerEffect

namespace Velkor {
using PlayerEffect::PlayerEffectManager;
}
