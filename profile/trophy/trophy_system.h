#pragma once

#include "core/settings/settings_loader.h"
#include "core/startup/base_manager.h"
#include "profile/trophy/trophy_settings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velkor {

// Where the main menu's trophy-road widget stands.
struct TrophyRoadNextReward {
    int index = 0;  // the road item the widget points to
    int totalTrophy = 0;
    int requiredTrophy = 0;  // of that item
    float progress = 0.0f;   // 0 to 1, from the highest claimed item to this one
    bool canClaim = false;   // the widget shows its claim button instead of the bar

    std::string ProgressText() const;  // "{0} / {1}"
};

// Trophy tables, character ranks and the trophy road.
class TrophySystem : public BaseManager<TrophySystem> {
public:
    static constexpr const char* kTypeName = "TrophySystem";
    // What GetRequiredTrophy answers for a rank past the end of the table.
    static constexpr int kRequiredTrophyPastTable = 9999;

    ResourceSettingsLoader<TrophySystemSettings> settings;

    int KillBoltCount() const {
        return settings.data ? settings.data->killBoltCount : TrophySystemSettings::kDefaultKillBoltCount;
    }
    int RankUpBolCount() const {
        return settings.data ? settings.data->rankUpBoltCount : TrophySystemSettings::kDefaultRankUpBoltCount;
    }

    // Trophy change of a match for the current character. Team modes all use the TeamSoccer table;
    // `teamMode` is the mode settings' flag (the modes live above the profile).
    int GetTrophyReward(GameMode mode, int rank, bool teamMode) const;
    // The same for a character holding `trophy` trophies.
    int GetTrophyRewardFor(GameMode mode, int rank, bool teamMode, int trophy) const;
    // -1 below the first threshold.
    int GetRank(int trophy) const;
    int GetRequiredTrophy(int rank) const;
    const std::vector<std::shared_ptr<TrophyRoadItem>>& GetTrophyRoadRewards() const;

    // Trophy road, as the road screen and the main menu use it.
    bool CanClaimTrophyRoad(int index) const;
    // Opens crate rewards without buying, applies the items, marks the index claimed, advances the
    // guide when it waits for this claim, reports and saves. None when the item cannot be claimed.
    engine::Task<std::shared_ptr<ItemList>> ClaimTrophyRoad(int index);
    // Brings the claim mark of a character or mode reward in line with the profile; returns
    // whether the item counts as claimed.
    bool SyncTrophyRoadClaim(int index) const;
    // Progress from item i to item i + 1, clamped; none after the last item.
    std::optional<float> GetTrophyRoadProgress(int index) const;
    // None once every road reward is claimed.
    std::optional<TrophyRoadNextReward> GetNextTrophyRoadReward() const;

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override { co_return true; }

private:
    std::shared_ptr<TrophyRoadItem> RoadItem(int index) const;
};

}  // namespace Velkor
