/*
 * Resolves the mode on each call, so a result without its own mode follows later selections.
 */
#include "rules/results/game_result.h"

#include "rules/modes/game_mode_manager.h"

namespace Velkor {

GameMode GameResult::PlayedMode() const {
    if (gameMode != GameMode::None) return gameMode;
    auto* modes = GameModeManager::Instance();
    return modes ? modes->CurrentMode() : GameMode::None;
}

}  // namespace Velkor
