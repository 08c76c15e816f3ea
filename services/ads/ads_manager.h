#pragma once

#include "core/startup/base_manager.h"
#include "engine/util/event.h"
#include "services/ads/admob_manager.h"
#include "services/ads/ads_manager_settings.h"
#include "services/ads/ads_unit_id.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Velkor {

// The rewarded-advert placements: keeps one advert loaded per placement, shows it on request and
// turns the network's callbacks into one yes/no answer per showing (yes: the reward was earned).
class AdsManager : public BaseManager<AdsManager> {
public:
    static constexpr const char* kTypeName = "AdsManager";

    std::map<AdsUnitId, std::string> AdUnitIdMap;
    // Raised when a showing of the current application's adverts starts; the profile counts
    // watched adverts on it (and subscribes before this manager exists).
    static engine::Event<AdsUnitId>& OnShowStarted();

    // The showing in progress of each placement.
    std::map<AdsUnitId, engine::CompletionSource<bool>> showingAds;

    // Set before initialisation to use these instead of the shipped asset (tests, tools).
    std::shared_ptr<const AdsManagerSettings> settings;

    std::optional<std::string> GetAdmobAdUnitId(AdsUnitId id) const;
    bool IsReady(AdsUnitId id, bool loadIfNot);
    void Load(AdsUnitId id);
    // True once the player watched the advert to its reward; false when it can't be shown, fails,
    // is closed early, or another Show of the placement replaced it.
    engine::Task<bool> Show(AdsUnitId id);

    // Valid once initialised.
    AdMobManager& adMobManager() { return *adMob_; }
    // None before the initialisation.
    AdMobManager* adMobManagerIfReady() { return adMob_.get(); }

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override;

private:
    void OnAdAnswered(const AdMobEventArgs& args, bool rewarded);
    void Unsubscribe();

    std::unique_ptr<AdMobManager> adMob_;
    engine::Event<const AdMobEventArgs&>::Token closedToken_ = 0, failedToShowToken_ = 0, rewardToken_ = 0;
};

}  // namespace Velkor
