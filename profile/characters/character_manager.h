#pragma once

#include "core/settings/settings_loader.h"
#include "core/startup/base_manager.h"
#include "profile/characters/character_manager_settings.h"
#include "profile/characters/character_settings.h"

#include <map>
#include <memory>
#include <vector>

namespace Velkor {

// The characters on offer (only Public ones), their tuning and rarities, and the upgrade table.
class CharacterManager : public BaseManager<CharacterManager> {
public:
    static constexpr const char* kTypeName = "CharacterManager";

    ResourceSettingsDirLoader<CharacterSettings> characterSettings{"Settings/Characters"};
    ResourceSettingsLoader<CharacterManagerSettings> settings;
    std::vector<CharacterId> CharacterIds;  // public characters, in the order the folder yields them
    std::map<CharacterId, std::shared_ptr<CharacterSettings>> characterMaps;
    std::map<CharacterRarity, std::vector<CharacterId>> CharacterRarityMap;

    CharacterId DefaultCharacterId() const { return settings.data ? settings.data->defaultCharacterId : CharacterId::None; }
    // None (and an error line) for a character that is not on offer.
    std::shared_ptr<CharacterSettings> GetCharacterSettings(CharacterId id) const;
    std::shared_ptr<CharacterRarityData> GetRaritySettings(CharacterRarity rarity) const;

    // Spends the next level's cards and coins and raises the level; false when not allowed
    // (the character screen then saves the profile and reports the upgrade).
    bool Upgrade(CharacterId id) const;

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override { co_return true; }
};

// How many of `imageCount` rating images a value lights on a bar over `range`.
int LitRatingImages(int imageCount, const MinMaxPair& range, float value);

}  // namespace Velkor
