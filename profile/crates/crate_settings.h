#pragma once

#include "core/json/json_form.h"
#include "core/util/min_max_pair.h"
#include "engine/util/enum_names.h"
#include "profile/characters/character_settings.h"

#include <map>
#include <memory>
#include <string>

namespace Velkor {

VELKOR_ENUM(CrateType, Recycler = 0, Star = 1, Tavri = 2)

// One crate type's tuning. Its price and cool-down live on the shop product it names.
struct CrateSettings {
    std::string shopProductId;
    float multiply = 1.0f;     // scales card count, coin count and every new-character chance
    MinMaxPair cardTypeRange;  // number of card draws
    std::string iconSprite;
    std::string displayName;
    bool canRenewByAds = false;
};
VELKOR_RECORD(CrateSettings, shopProductId, multiply, cardTypeRange, iconSprite, displayName, canRenewByAds)

struct CratesSystemSettings {
    static constexpr const char* kTypeName = "CratesSystemSettings";
    std::map<CrateType, std::shared_ptr<CrateSettings>> crateSettingsMap;
    // Percent points out of 100 that a crate yields a new character of the rarity.
    std::map<CharacterRarity, float> newCharacterTables;
    // Relative weights when drawing cards; must cover every rarity the user owns a character of.
    std::map<CharacterRarity, float> characterCardTables;
    MinMaxPair cardCountRange;  // before the crate's multiplier
    MinMaxPair coinCountRange;  // before the crate's multiplier
};
VELKOR_RECORD(CratesSystemSettings, crateSettingsMap, newCharacterTables, characterCardTables, cardCountRange,
              coinCountRange)

}  // namespace Velkor
