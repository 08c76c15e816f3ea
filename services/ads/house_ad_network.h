#pragma once

#include "engine/util/event.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Velkor {

struct HouseAdNetworkSettings {
    double loadDelaySeconds = 1.0;  // real seconds from a request to its answer
    double advertSeconds = 5.0;     // real seconds a rewarded video plays before the reward
    bool failToLoad = false;        // every request fails (tests, players who turn adverts off)
};

// What the network reports once it started: one status text per adapter, or no map at all.
struct AdInitializationStatus {
    std::optional<std::map<std::string, std::string>> adapterStatusMap;
};

class RewardedAd;

// Our own rewarded-video advert network: it serves house adverts, so it needs no account and no
// connection. One advert at a time can be on screen.
class HouseAdNetwork {
public:
    explicit HouseAdNetwork(HouseAdNetworkSettings settings) : settings_(settings) {}

    void Initialize(const std::function<void(const AdInitializationStatus&)>& onInitialized);
    const HouseAdNetworkSettings& settings() const { return settings_; }

    void SetAppVolume(float volume) { appVolume_ = volume; }
    float appVolume() const { return appVolume_; }
    // Where the platform supports it, the game pauses while an advert is on screen.
    void SetAppPauseOnAdvert(bool pause) { pauseApp_ = pause; }
    bool pauseAppOnAdvert() const { return pauseApp_; }

    // The advert on screen, if any.
    std::shared_ptr<RewardedAd> Showing() const { return showing_.lock(); }

private:
    friend class RewardedAd;
    HouseAdNetworkSettings settings_;
    float appVolume_ = 1.0f;
    bool pauseApp_ = false;
    std::weak_ptr<RewardedAd> showing_;
};

// One rewarded advert of a unit: requested once, shown once. Callbacks come on the main loop.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    RewardedAd(std::shared_ptr<HouseAdNetwork> network, std::string unitId);

    engine::Event<> OnAdLoaded;
    engine::Event<const std::string&> OnAdFailedToLoad;
    engine::Event<> OnAdOpening;
    engine::Event<const std::string&> OnAdFailedToShow;
    engine::Event<> OnUserEarnedReward;
    engine::Event<> OnAdClosed;

    const std::string& unitId() const { return unitId_; }

    // Asks for an advert; the answer comes after the network's load delay.
    void LoadAd();
    // True from the load until the advert is closed.
    bool IsLoaded() const { return state_ == State::Loaded || state_ == State::Showing; }
    bool IsShowing() const { return state_ == State::Showing; }
    // Full screen: plays for the network's advert length, then rewards and closes.
    void Show();
    // The player closes the advert before its end: no reward.
    void Close();
    void DisconnectCallbacks();

private:
    enum class State {
        New,
        Loading,
        Loaded,
        Showing,
        Closed
    };
    void AnswerLoad();
    void PlayedToEnd();
    void Finish();

    std::shared_ptr<HouseAdNetwork> network_;
    std::string unitId_;
    State state_ = State::New;
};

}  // namespace Velkor
