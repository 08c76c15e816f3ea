#pragma once

#include "core/settings/settings_loader.h"
#include "core/startup/base_manager.h"
#include "rules/modes/game_mode_settings.h"

#include <memory>
#include <vector>

namespace Velkor {

// The match modes on offer and the one the player picked (not stored in the profile).
class GameModeManager : public BaseManager<GameModeManager> {
public:
    static constexpr const char* kTypeName = "GameModeManager";

    ResourceSettingsLoader<GameModeManagerSettings> settings;
    GameMode currentMode = GameMode::TeamSoccer;

    GameMode CurrentMode() const { return currentMode; }
    void SetCurrentMode(GameMode mode) { currentMode = mode; }
    GameMode DefaultMode() const { return settings.data ? settings.data->defaultMode : GameMode::None; }
    // None for a mode outside the list (None included).
    std::shared_ptr<GameModeSettings> GetModeSetting(GameMode mode) const;
    std::shared_ptr<GameModeSettings> CurrentModeSetting() const { return GetModeSetting(currentMode); }
    std::vector<GameMode> GetActiveModes() const;

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
