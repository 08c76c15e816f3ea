#pragma once

#include "arbiter/records/player_in_game_stats.h"
#include "core/types/game_enums.h"
#include "core/types/game_result_type.h"

#include <memory>
#include <string>

namespace Velkor {

// The user's outcome of one match, built by the match view's result step.
struct GameResult {
    GameResultType type = GameResultType::Draw;
    GameMode gameMode = GameMode::None;
    int rank = -1;          // 0 is best; -1 when it cannot be computed
    float playTime = 0.0f;  // seconds
    std::shared_ptr<PlayerInGameStats> stats = std::make_shared<PlayerInGameStats>();
    std::string uid;  // the user's pilot uid
    CharacterId characterId = CharacterId::None;

    // The mode the result counts for: its own, or the mode being played when it carries none.
    GameMode PlayedMode() const;

    bool win() const { return type == GameResultType::Win; }
    bool draw() const { return type == GameResultType::Draw; }
    bool lose() const { return type == GameResultType::Defeated; }
};

// What the user earned from a match, shown by the result screen.
struct GameRewardResult {
    std::shared_ptr<const GameResult> gameResult;
    int trophy = 0;  // may be negative
    int star = 0;    // 0 or 1
    int killBolt = 0;
    int rankUpBolt = 0;
};

}  // namespace Velkor
