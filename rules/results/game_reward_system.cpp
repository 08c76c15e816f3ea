/*
 * Turns a match result into trophies, a star and bolts, and books them on the user's profile.
 * CalculateReward only computes; ApplyGameResult calls it, then updates character, currencies and
 * statistics before starting a save. Rank-up bolts are added in ApplyGameResult because they
 * depend on the rank after the trophies are booked.
 */
#include "rules/results/game_reward_system.h"

#include "profile/crates/crates_system.h"
#include "profile/trophy/trophy_system.h"
#include "profile/user/user_manager.h"
#include "rules/modes/game_mode_manager.h"
#include "rules/results/stats_manager.h"

#include <algorithm>

namespace Velkor {
namespace {

bool IsTeamMode(GameMode mode) {
    auto* modes = GameModeManager::Instance();
    auto setting = modes ? modes->GetModeSetting(mode) : nullptr;
    return setting && setting->teamMode;
}

}  // namespace

bool GameRewardSystem::IsStarCrateCoolingDown() {
    auto* crates = CratesSystem::Instance();
    auto product = crates ? crates->GetShopProduct(CrateType::Star) : nullptr;
    return product && product->IsCooldown();
}

GameRewardResult GameRewardSystem::CalculateReward(std::shared_ptr<const GameResult> result) {
    GameRewardResult reward;
    reward.gameResult = result;
    if (!result) return reward;
    auto* trophies = TrophySystem::Instance();
    const int killBoltRate = trophies ? trophies->KillBoltCount() : TrophySystemSettings::kDefaultKillBoltCount;
    reward.killBolt = (result->stats ? result->stats->kill : 0) * killBoltRate;
    const GameMode mode = result->PlayedMode();
    // An unknown rank (-1) or a draw leaves the trophy change at 0.
    if (trophies && result->rank >= 0 && !result->draw())
        reward.trophy = trophies->GetTrophyReward(mode, result->rank, IsTeamMode(mode));
    reward.star = result->win() && !IsStarCrateCoolingDown() ? 1 : 0;
    return reward;
}

GameRewardResult GameRewardSystem::ApplyGameResult(std::shared_ptr<const GameResult> result,
                                                   const MatchEndReport& reportMatchEnd,
                                                   std::optional<UserCharacterData>* characterBefore) {
    auto* users = UserManager::Instance();
    // A tutorial match returns zero rewards and skips the report, statistics and save;
    // characterBefore stays untouched.
    if (!result || !users || result->PlayedMode() == GameMode::Tutorial) return GameRewardResult{result};

    // 1. Rewards.
    GameRewardResult reward = CalculateReward(result);

    // 2. Trophies and rank, keeping the record from before for the result screen's trophy bar.
    if (auto character = users->CurrentCharacter()) {
        // Must be a copy: CurrentCharacter shares the live record, so a second pointer would make
        // the rank difference below zero out.
        const UserCharacterData before = *character;
        character->AddTrophy(reward.trophy);
        auto* trophies = TrophySystem::Instance();
        const int rate = trophies ? trophies->RankUpBolCount() : TrophySystemSettings::kDefaultRankUpBoltCount;
        // Going from rank 3 to 5 at a rate of 10 pays 20 bolts; a drop from 5 to 4 pays 0, not
        // -10.
        reward.rankUpBolt = std::max(0, character->rank - before.rank) * rate;
        if (characterBefore) *characterBefore = before;
    }

    // 3. Currencies.
    users->AddCurrencyCount(CurrencyType::Star, reward.star);
    users->AddCurrencyCount(CurrencyType::Bolt, reward.killBolt + reward.rankUpBolt);

    // 4. The match view's end-of-match analytics report goes here, before this match is counted.
    if (reportMatchEnd) reportMatchEnd(*result, reward);

    // 5. Statistics, then a save nobody waits for.
    StatsManager::UpdateGameResult(*result);
    // Comes last because a save writes the whole profile; a failure surfaces through OnSaveFailed,
    // not the return value.
    users->SaveUserDataAsync();
    return reward;
}

}  // namespace Velkor
