#pragma once

#include "engine/task/task.h"
#include "engine/util/event.h"
#include "services/ads/house_ad_network.h"

#include <map>
#include <memory>
#include <string>

namespace Velkor {

struct AdMobEventArgs {
    std::string adUnitId;  // the network unit id the callback concerns
};

// Keeps one rewarded advert per network unit id and re-raises its callbacks tagged with the unit id.
class AdMobManager {
public:
    explicit AdMobManager(HouseAdNetworkSettings settings);
    ~AdMobManager();
    AdMobManager(const AdMobManager&) = delete;
    AdMobManager& operator=(const AdMobManager&) = delete;

    std::map<std::string, std::shared_ptr<RewardedAd>> rewardedAds;

    engine::Event<const AdMobEventArgs&> OnRewardedLoaded;
    engine::Event<const AdMobEventArgs&> OnRewaredFailedToLoad;
    engine::Event<const AdMobEventArgs&> OnRewaredOpening;
    engine::Event<const AdMobEventArgs&> OnRewaredFailedToShow;
    engine::Event<const AdMobEventArgs&> OnRewaredUserEarnedReward;
    engine::Event<const AdMobEventArgs&> OnRewaredClosed;

    // True once the network reported a status with an adapter map; then adverts play nearly
    // muted and pause the game where the platform can.
    engine::Task<bool> Initialized();

    bool IsLoadedRewarded(const std::string& unitId) const;
    void LoadRewarded(const std::string& unitId);
    void ShowRewarded(const std::string& unitId);

    HouseAdNetwork& network() { return *network_; }

private:
    // Forgets the unit's advert so the next LoadRewarded makes a fresh one.
    void Drop(const std::string& unitId);

    std::shared_ptr<HouseAdNetwork> network_;
};

}  // namespace Velkor
