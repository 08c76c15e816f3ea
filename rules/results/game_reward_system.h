#pragma once

#include "profile/user/user_data.h"
#include "rules/results/game_result.h"

#include <functional>
#include <optional>

namespace Velkor {

// Turns a match outcome into rewards and writes them into the profile.
class GameRewardSystem {
public:
    // Called by ApplyGameResult once the rewards are in the profile and before the statistics count
    // this match, so the match view's end-of-match report reads the statistics as they were.
    using MatchEndReport = std::function<void(const GameResult&, const GameRewardResult&)>;

    // Rewards of a match; the profile is not changed.
    static GameRewardResult CalculateReward(std::shared_ptr<const GameResult> result);

    // The result step of a finished match (every mode but the tutorial): rewards, trophies and rank,
    // currencies, the match-end report, statistics, then a save that is not waited for. The caller
    // opens the result screen with the returned reward.
    // `characterBefore`, when given, receives the current character's record from before the match.
    static GameRewardResult ApplyGameResult(std::shared_ptr<const GameResult> result,
                                            const MatchEndReport& reportMatchEnd = {},
                                            std::optional<UserCharacterData>* characterBefore = nullptr);

    // Whether the star crate's cool-down is holding back a win's star.
    static bool IsStarCrateCoolingDown();
};

}  // namespace Velkor
