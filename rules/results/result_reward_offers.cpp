/*
 * Holds one match's reward while the result screen is open and pays out its two advert offers. The
 * constructor decides whether the star offer stands; while it does, CanDoubleRewards refuses the
 * multiply offer. Taking the star puts it into reward_ and ends that offer, so the multiply offer
 * can follow and then covers the star too.
 */
#include "rules/results/result_reward_offers.h"

#include "core/startup/bootstrap.h"
#include "profile/crates/crates_system.h"
#include "profile/user/user_manager.h"
#include "rules/results/game_reward_system.h"

#include <fmt/format.h>

namespace Velkor {

ResultRewardOffers::ResultRewardOffers(GameRewardResult reward) : reward_(std::move(reward)) {
    const bool win = reward_.gameResult && reward_.gameResult->win();
    starRefreshShown_ = win && reward_.star == 0 && GameRewardSystem::IsStarCrateCoolingDown();
}

std::string ResultRewardOffers::DoubleRewardsPlacement() const {
    const bool win = reward_.gameResult && reward_.gameResult->win();
    return win ? "DoubleRewardsVictory" : "DoubleRewardsDefeated";
}

std::string ResultRewardOffers::DoubleRewardsLabel() {
    return fmt::format("GET <color=red>{0}x</color> REWARDS", Multiplier());
}

int ResultRewardOffers::Multiplier() { return Bootstrap::GameSettings().adResultRewardsMulitplier; }

bool ResultRewardOffers::CanDoubleRewards(bool advertReady) const {
    const bool earned = reward_.star > 0 || reward_.killBolt > 0 || reward_.rankUpBolt > 0;
    return earned && advertReady && !starRefreshShown_ && !doubleRewarded_;
}

bool ResultRewardOffers::ApplyDoubleRewards(bool watchedToEnd) {
    auto* users = UserManager::Instance();
    // The advert's readiness was checked when the offer was made; it is not asked again here.
    if (!watchedToEnd || !users || !CanDoubleRewards(true)) return false;
    // The match's own rewards were paid earlier, so just the surplus is added: with a multiplier
    // of 3, 1 star, 10 kill bolts and 5 rank-up bolts, extra is 2 and the profile gains 2 stars
    // and 30 bolts.
    const int extra = Multiplier() - 1;
    doubleRewarded_ = true;
    if (extra > 0) {
        users->AddCurrencyCount(CurrencyType::Star, reward_.star * extra);
        users->AddCurrencyCount(CurrencyType::Bolt, (reward_.killBolt + reward_.rankUpBolt) * extra);
    }
    users->SaveUserDataAsync();
    return true;
}

bool ResultRewardOffers::ApplyStarRenew(bool watchedToEnd) {
    auto* users = UserManager::Instance();
    if (!watchedToEnd || !users || !starRefreshShown_) return false;
    // Cleared before paying, so a second call returns false and gives no second star.
    starRefreshShown_ = false;
    reward_.star = 1;
    users->AddCurrencyCount(CurrencyType::Star, 1);
    auto* crates = CratesSystem::Instance();
    if (auto product = crates ? crates->GetShopProduct(CrateType::Star) : nullptr)
        users->RemoveCooldownInstance(product->CoolDownId());
    users->SaveUserDataAsync();
    return true;
}

}  // namespace Velkor
