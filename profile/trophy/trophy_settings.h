#pragma once

#include "core/json/json_form.h"
#include "core/types/game_enums.h"
#include "profile/items/item_data.h"

#include <map>
#include <memory>
#include <vector>

namespace Velkor {

// One trophy bracket of a mode, by the character's current trophies.
struct GameModeTrophyRewardItem {
    int maxTrophyCount = 0;                   // upper end of the bracket, included
    std::vector<int> trophyCountBasedResult;  // change for rank 0, 1, 2, ...; may be negative
};
VELKOR_RECORD(GameModeTrophyRewardItem, maxTrophyCount, trophyCountBasedResult)

struct GameModeTrophyReward {
    std::vector<std::shared_ptr<GameModeTrophyRewardItem>> items;  // ascending brackets
};
VELKOR_RECORD(GameModeTrophyReward, items)

struct TrophyRoadItem {
    int requiredTrophyCount = 0;  // total over all owned characters
    std::shared_ptr<ItemData> reward = std::make_shared<ItemData>();
};
VELKOR_RECORD(TrophyRoadItem, requiredTrophyCount, reward)

struct TrophySystemSettings {
    static constexpr const char* kTypeName = "TrophySystemSettings";
    // Also what is paid while no settings are loaded.
    static constexpr int kDefaultKillBoltCount = 5;
    static constexpr int kDefaultRankUpBoltCount = 20;
    int killBoltCount = kDefaultKillBoltCount;      // Bolt per kill at the end of a match
    int rankUpBoltCount = kDefaultRankUpBoltCount;  // Bolt per rank a character gains
    std::vector<int> trophyRankTable;               // ascending: entry r is where rank r starts
    std::map<GameMode, std::shared_ptr<GameModeTrophyReward>> gameModeTrophyRewards;
    std::vector<std::shared_ptr<TrophyRoadItem>> trophyRoadRewards;  // in road order
};
VELKOR_RECORD(TrophySystemSettings, killBoltCount, rankUpBoltCount, trophyRankTable, gameModeTrophyRewards,
              trophyRoadRewards)

}  // namespace Velkor
