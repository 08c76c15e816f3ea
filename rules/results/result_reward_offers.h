#pragma once

#include "rules/results/game_result.h"

#include <string>

namespace Velkor {

// The result screen's two advert offers: multiply the match rewards once, or win back a star the
// star crate's cool-down held back. The advert itself is shown by the screen; these operations
// only take whether it was watched to the end.
class ResultRewardOffers {
public:
    explicit ResultRewardOffers(GameRewardResult reward);

    const GameRewardResult& reward() const { return reward_; }
    bool doubleRewarded() const { return doubleRewarded_; }
    bool starRefreshShown() const { return starRefreshShown_; }

    // "DoubleRewardsVictory" on a win, "DoubleRewardsDefeated" otherwise.
    std::string DoubleRewardsPlacement() const;
    // "GET <color=red>{0}x</color> REWARDS" with the multiplier.
    static std::string DoubleRewardsLabel();
    static int Multiplier();

    // Something was earned, the advert is ready, the star offer is not showing and the rewards
    // were not multiplied yet.
    bool CanDoubleRewards(bool advertReady) const;
    // After the multiply advert: adds (m - 1) times the stars and bolts and saves. False, with
    // nothing changed, when the offer did not stand or the advert was not watched to the end.
    bool ApplyDoubleRewards(bool watchedToEnd);
    // After the star renew advert: one star, the star crate's cool-down removed, saved.
    bool ApplyStarRenew(bool watchedToEnd);

private:
    GameRewardResult reward_;
    bool doubleRewarded_ = false;
    bool starRefreshShown_ = false;
};

}  // namespace Velkor
