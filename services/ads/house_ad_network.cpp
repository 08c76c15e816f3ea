/*
 * Imitates a rewarded-video network with timers. An advert moves from New through Loading, Loaded
 * and Showing to Closed, and each timed step checks the state first, so a step that no longer
 * applies does nothing. The adverts share the network object, whose weak reference to the one on
 * screen is how a second showing is refused.
 */
#include "services/ads/house_ad_network.h"

#include "engine/task/scheduler.h"

namespace Velkor {
namespace {

// Waits with a weak reference, so a pending timer doesn't keep a dropped advert alive; its step is
// then skipped.
engine::Task<void> AfterRealSeconds(double seconds, std::weak_ptr<RewardedAd> ad, void (*step)(RewardedAd&)) {
    co_await engine::WaitForSecondsRealtime{seconds};
    if (auto alive = ad.lock()) step(*alive);
}

}  // namespace

void HouseAdNetwork::Initialize(const std::function<void(const AdInitializationStatus&)>& onInitialized) {
    AdInitializationStatus status;
    status.adapterStatusMap.emplace();
    (*status.adapterStatusMap)["HouseAds"] = "Ready";
    // Called before Initialize returns, so callers must be ready for the answer at once.
    if (onInitialized) onInitialized(status);
}

RewardedAd::RewardedAd(std::shared_ptr<HouseAdNetwork> network, std::string unitId)
    : network_(std::move(network)), unitId_(std::move(unitId)) {}

void RewardedAd::LoadAd() {
    if (state_ != State::New) return;
    state_ = State::Loading;
    AfterRealSeconds(network_->settings().loadDelaySeconds, weak_from_this(), [](RewardedAd& ad) { ad.AnswerLoad(); });
}

void RewardedAd::AnswerLoad() {
    if (state_ != State::Loading) return;
    auto self = shared_from_this();  // a handler may drop the last other owner
    if (network_->settings().failToLoad) {
        // Back to New, so LoadAd would be accepted again on this object.
        state_ = State::New;
        OnAdFailedToLoad.Invoke("No fill.");
        return;
    }
    state_ = State::Loaded;
    OnAdLoaded.Invoke();
}

void RewardedAd::Show() {
    auto self = shared_from_this();
    if (state_ == State::Showing) {
        OnAdFailedToShow.Invoke("The ad has already been shown.");
        return;
    }
    if (state_ != State::Loaded) {
        OnAdFailedToShow.Invoke("The ad is not ready to be shown.");
        return;
    }
    // A refused advert stays Loaded and can be shown later. One destroyed while showing doesn't
    // block others, as the weak reference then yields null.
    if (auto other = network_->Showing(); other && other.get() != this) {
        OnAdFailedToShow.Invoke("Another ad is on screen.");
        return;
    }
    state_ = State::Showing;
    network_->showing_ = weak_from_this();
    OnAdOpening.Invoke();
    // With the default 5 seconds, an advert shown at second 3 rewards and closes at second 8. If
    // Close comes at second 6, the timer still fires at 8 but finds the state Closed and gives no
    // reward.
    AfterRealSeconds(network_->settings().advertSeconds, weak_from_this(), [](RewardedAd& ad) { ad.PlayedToEnd(); });
}

void RewardedAd::PlayedToEnd() {
    if (state_ != State::Showing) return;  // closed early
    auto self = shared_from_this();
    // The reward must be raised before the close, because AdsManager takes whichever comes first
    // as its answer.
    OnUserEarnedReward.Invoke();
    // Until there is a window to close it from, the advert closes as soon as it has played.
    Finish();
}

void RewardedAd::Close() {
    if (state_ == State::Showing) Finish();
}

void RewardedAd::Finish() {
    auto self = shared_from_this();
    // State and screen slot are released before the event, so a close handler can show another
    // advert straight away.
    state_ = State::Closed;
    if (network_->Showing().get() == this) network_->showing_.reset();
    OnAdClosed.Invoke();
}

void RewardedAd::DisconnectCallbacks() {
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdOpening.Clear();
    OnAdFailedToShow.Clear();
    OnUserEarnedReward.Clear();
    OnAdClosed.Clear();
}

}  // namespace Velkor
