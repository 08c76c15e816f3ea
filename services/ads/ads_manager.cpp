/*
 * Turns advert callbacks into one awaited answer per showing. Show stores a completion source in
 * showingAds under its placement; OnAdAnswered finds it again through the callback's unit id,
 * removes it, schedules a fresh load and completes it. Initialisation has to create adMob_ first:
 * until then IsReady and Show answer false and Load does nothing.
 */
#include "services/ads/ads_manager.h"

#include "core/settings/settings_loader.h"
#include "core/util/coroutine_extensions.h"
#include "engine/log/log.h"
#include "engine/loop/app_local.h"

namespace Velkor {
namespace {

constexpr float kReloadDelaySeconds = 0.01f;

engine::AppLocal<engine::Event<AdsUnitId>> showStarted;

}  // namespace

engine::Event<AdsUnitId>& AdsManager::OnShowStarted() {
    static engine::Event<AdsUnitId> outsideAnyGame;  // no application running: nobody listens
    auto* event = showStarted.Find();
    return event ? *event : outsideAnyGame;
}

engine::Task<bool> AdsManager::OnInitializeAsync() {
    if (!settings) {
        ResourceSettingsLoader<AdsManagerSettings> loader;
        if (!loader.Load()) co_return false;
        settings = loader.data;
    }
    AdUnitIdMap = settings->adUnitIds;
    // None and Max are not placements; with both gone from the map, a lookup for either fails.
    AdUnitIdMap.erase(AdsUnitId::None);
    AdUnitIdMap.erase(AdsUnitId::Max);
    adMob_ = std::make_unique<AdMobManager>(HouseAdNetworkSettings{
        settings->loadDelaySeconds, settings->advertSeconds, settings->failToLoad});

    // The manager may be destroyed while the network starts, so self is tested before any member
    // is touched again.
    engine::Ref<AdsManager> self(this);
    const bool started = co_await adMob_->Initialized();
    if (!self || !started) co_return false;

    for (int i = static_cast<int>(AdsUnitId::CoinCharge); i <= static_cast<int>(AdsUnitId::DoubleRewardsDefeated); ++i)
        Load(static_cast<AdsUnitId>(i));
    closedToken_ = adMob_->OnRewaredClosed.Subscribe([this](const AdMobEventArgs& a) { OnAdAnswered(a, false); });
    failedToShowToken_ =
        adMob_->OnRewaredFailedToShow.Subscribe([this](const AdMobEventArgs& a) { OnAdAnswered(a, false); });
    rewardToken_ =
        adMob_->OnRewaredUserEarnedReward.Subscribe([this](const AdMobEventArgs& a) { OnAdAnswered(a, true); });
    co_return true;
}

engine::Task<bool> AdsManager::OnTerminate() {
    Unsubscribe();
    co_return true;
}

void AdsManager::Unsubscribe() {
    // Null when initialisation ended before the network was made, as when the settings did not
    // load.
    if (!adMob_) return;
    adMob_->OnRewaredClosed.Unsubscribe(closedToken_);
    adMob_->OnRewaredFailedToShow.Unsubscribe(failedToShowToken_);
    adMob_->OnRewaredUserEarnedReward.Unsubscribe(rewardToken_);
}

std::optional<std::string> AdsManager::GetAdmobAdUnitId(AdsUnitId id) const {
    auto it = AdUnitIdMap.find(id);
    if (it == AdUnitIdMap.end()) {
        engine::Log::Error("[AdsManager:GetAdmobAdUnitId] Can't find AdsUnitId {0}", engine::EnumToString(id));
        return std::nullopt;
    }
    return it->second;
}

bool AdsManager::IsReady(AdsUnitId id, bool loadIfNot) {
    auto unitId = GetAdmobAdUnitId(id);
    if (!unitId || !adMob_) return false;
    if (adMob_->IsLoadedRewarded(*unitId)) return true;
    if (loadIfNot) Load(id);
    return false;
}

void AdsManager::Load(AdsUnitId id) {
    auto unitId = GetAdmobAdUnitId(id);
    if (!unitId || !adMob_) return;
    if (!adMob_->IsLoadedRewarded(*unitId)) adMob_->LoadRewarded(*unitId);
}

engine::Task<bool> AdsManager::Show(AdsUnitId id) {
    if (!IsReady(id, false)) return engine::FromResult(false);
    auto unitId = GetAdmobAdUnitId(id);
    if (!unitId) return engine::FromResult(false);

    // A placement has one pending answer. The old one leaves the map before it is completed, so
    // code resumed by SetResult does not find it there.
    if (auto pending = showingAds.find(id); pending != showingAds.end()) {
        auto replaced = pending->second;
        showingAds.erase(pending);
        replaced.SetResult(false);
    }
    engine::CompletionSource<bool> answer;
    // Stored before ShowRewarded, so a callback raised during that call finds its answer.
    showingAds.emplace(id, answer);
    adMob_->ShowRewarded(*unitId);
    OnShowStarted().Invoke(id);
    return answer.GetTask();
}

void AdsManager::OnAdAnswered(const AdMobEventArgs& args, bool rewarded) {
    AdsUnitId placement = AdsUnitId::None;
    for (const auto& [id, unitId] : AdUnitIdMap) {
        if (unitId == args.adUnitId) {
            placement = id;
            break;
        }
    }
    // The first callback settles a showing: after a reward has answered true, the close that
    // follows finds no entry and returns. An unknown unit id leaves placement at None, which has
    // no entry either.
    auto pending = showingAds.find(placement);
    if (pending == showingAds.end()) return;
    auto answer = pending->second;
    showingAds.erase(pending);
    // A reward comes before the close, and a RewardedAd still counts as loaded while it is
    // showing, so the reload is put off rather than done inside the callback.
    StartCoroutine(
        this, [self = engine::Ref<AdsManager>(this), placement] {
            if (self) self->Load(placement);
        },
        kReloadDelaySeconds);
    answer.SetResult(rewarded);
}

}  // namespace Velkor
