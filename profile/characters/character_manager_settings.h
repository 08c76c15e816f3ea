/*
 * Holds the tuning shared by all characters: upgrade costs, rarity display data and the ranges for
 * rating bars. CharacterManager loads it, and crate opening takes its level cap from the length of
 * the upgrade table.
 */
#pragma once

#include "core/json/json_form.h"
#include "core/types/color.h"
#include "core/types/game_enums.h"
#include "core/util/min_max_pair.h"
#include "profile/characters/character_settings.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velkor {

// The cost of going from one upgrade level to the next.
struct CharacterUpgradeSettings {
    // Taken from the upgraded character's own cards, while the coins come from the user's common
    // balance.
    int requiredCards = 0;
    int requiredCoins = 0;
};
VELKOR_RECORD(CharacterUpgradeSettings, requiredCards, requiredCoins)

struct CharacterRarityData {
    std::string displayName;
    Color color;
};
VELKOR_RECORD(CharacterRarityData, displayName, color)

struct CharacterManagerSettings {
    static constexpr const char* kTypeName = "CharacterManagerSettings";
    std::vector<std::shared_ptr<CharacterUpgradeSettings>> upgrades;  // entry i: level i to i + 1
    CharacterId defaultCharacterId = CharacterId::Bomber;
    MinMaxPair speedRatingRange;
    MinMaxPair powerRaitingRange;
    MinMaxPair captureRangeRatingRange;
    std::map<CharacterRarity, std::shared_ptr<CharacterRarityData>> rarityMap;

    // With 8 entries, indices 0 to 7 lead up to level 8, where no further entry exists; adding an
    // entry raises the cap.
    int characterMaxLevel() const { return static_cast<int>(upgrades.size()); }
};
VELKOR_RECORD(CharacterManagerSettings, upgrades, defaultCharacterId, speedRatingRange, powerRaitingRange,
              captureRangeRatingRange, rarityMap)

}  // namespace Velkor
