/*
 * Owns at most one advert per unit id and passes its events on with that id attached. LoadRewarded
 * creates the entry and wires its handlers, and ShowRewarded acts on it once it is loaded. A
 * failed load or a close removes the entry, so the next load builds a new advert, while a failed
 * showing leaves it in place.
 */
#include "services/ads/admob_manager.h"

namespace Velkor {

AdMobManager::AdMobManager(HouseAdNetworkSettings settings)
    : network_(std::make_shared<HouseAdNetwork>(settings)) {}

AdMobManager::~AdMobManager() {
    // The adverts are shared and may outlive the manager; their handlers capture `this`, so they
    // are cut off here.
    for (auto& [unitId, ad] : rewardedAds) ad->DisconnectCallbacks();
}

engine::Task<bool> AdMobManager::Initialized() {
    engine::CompletionSource<bool> done;
    // The house network answers inside this call, so the result is already set when the task is
    // handed out.
    network_->Initialize([this, done](const AdInitializationStatus& status) mutable {
        if (!status.adapterStatusMap) {
            done.SetResult(false);
            return;
        }
        network_->SetAppVolume(0.01f);
        network_->SetAppPauseOnAdvert(true);
        done.SetResult(true);
    });
    return done.GetTask();
}

bool AdMobManager::IsLoadedRewarded(const std::string& unitId) const {
    auto it = rewardedAds.find(unitId);
    return it != rewardedAds.end() && it->second->IsLoaded();
}

void AdMobManager::LoadRewarded(const std::string& unitId) {
    // An entry in any state blocks a new request, also one that is still loading or on screen.
    if (rewardedAds.contains(unitId)) return;
    auto ad = std::make_shared<RewardedAd>(network_, unitId);
    const AdMobEventArgs args{unitId};
    ad->OnAdLoaded.Subscribe([this, args] { OnRewardedLoaded.Invoke(args); });
    ad->OnAdFailedToLoad.Subscribe([this, args](const std::string&) {
        OnRewaredFailedToLoad.Invoke(args);
        // A failed request is not retried on the same object: the next load starts afresh.
        Drop(args.adUnitId);
    });
    ad->OnAdOpening.Subscribe([this, args] { OnRewaredOpening.Invoke(args); });
    ad->OnAdFailedToShow.Subscribe([this, args](const std::string&) { OnRewaredFailedToShow.Invoke(args); });
    ad->OnUserEarnedReward.Subscribe([this, args] { OnRewaredUserEarnedReward.Invoke(args); });
    ad->OnAdClosed.Subscribe([this, args] {
        // Listeners run while the closed advert is still in the map, so a LoadRewarded made
        // directly from one of them does nothing; a reload has to wait until Drop has run.
        OnRewaredClosed.Invoke(args);
        Drop(args.adUnitId);
    });
    // The map's reference keeps the advert alive, since the load timer holds it weakly.
    rewardedAds[unitId] = ad;
    ad->LoadAd();
}

void AdMobManager::ShowRewarded(const std::string& unitId) {
    auto it = rewardedAds.find(unitId);
    if (it == rewardedAds.end() || !it->second->IsLoaded()) return;
    auto ad = it->second;  // showing may drop it from the map
    ad->Show();
}

void AdMobManager::Drop(const std::string& unitId) {
    auto it = rewardedAds.find(unitId);
    if (it == rewardedAds.end()) return;
    auto ad = std::move(it->second);  // keeps it alive until its own callback returns
    rewardedAds.erase(it);
    ad->DisconnectCallbacks();
}

}  // namespace Velkor
