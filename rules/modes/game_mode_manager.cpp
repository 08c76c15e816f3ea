/*
 * Checks the mode list at start-up and serves lookups that use a mode's number as the list index.
 * Lock state is not held here; each query asks the user profile.
 */
#include "rules/modes/game_mode_manager.h"

#include "profile/user/user_manager.h"

namespace Velkor {

engine::Task<bool> GameModeManager::OnInitializeAsync() {
    if (!settings.Load()) co_return false;
    const int count = static_cast<int>(settings.data->modes.size());
    const int expected = static_cast<int>(GameMode::Max);
    // GetModeSetting indexes the list by enum value, so it needs one entry for each value below
    // Max.
    if (count != expected) {
        engine::Log::Error("[GameModeManager] Game mode settings count {0} !=  Game mode count {1}", count, expected);
        co_return false;
    }
    // A locked default mode becomes unlockable, not unlocked; the change stays in memory until a
    // save.
    if (auto* users = UserManager::Instance(); users && users->IsLockedGameMode(DefaultMode()))
        users->AddUnlockableGameMode(DefaultMode());
    currentMode = DefaultMode();
    co_return true;
}

std::shared_ptr<GameModeSettings> GameModeManager::GetModeSetting(GameMode mode) const {
    const int index = static_cast<int>(mode);
    if (!settings.data || index < 0 || index >= static_cast<int>(settings.data->modes.size())) return nullptr;
    return settings.data->modes[static_cast<std::size_t>(index)];
}

std::vector<GameMode> GameModeManager::GetActiveModes() const {
    std::vector<GameMode> modes;
    if (settings.data)
        for (const auto& m : settings.data->modes)
            if (m && m->active) modes.push_back(m->mode);
    return modes;
}

// With no user manager, a mode reads as locked and not unlockable.
bool GameModeSettings::IsLocked() const {
    auto* users = UserManager::Instance();
    return !users || users->IsLockedGameMode(mode);
}

bool GameModeSettings::IsUnlockable() const {
    auto* users = UserManager::Instance();
    return users && users->IsUnlockableGameMode(mode);
}

}  // namespace Velkor
