/*
 * Indexes the public characters from their settings, makes the user profile agree with them at
 * start-up, and serves lookups and upgrades from the result. One pass fills all three containers,
 * so they hold the same ids. UserManager has to exist by then, because the selected and default
 * characters are checked against it.
 */
#include "profile/characters/character_manager.h"

#include "profile/user/user_manager.h"

namespace Velkor {

engine::Task<bool> CharacterManager::OnInitializeAsync() {
    if (!characterSettings.Load() || !settings.Load()) co_return false;
    CharacterIds.clear();
    characterMaps.clear();
    CharacterRarityMap.clear();
    for (const auto& character : characterSettings.data) {
        if (character->accessLevel != AccessLevel::Public) continue;
        characterMaps[character->id] = character;
        CharacterRarityMap[character->rarity].push_back(character->id);
        CharacterIds.push_back(character->id);
    }
    auto* users = UserManager::Instance();
    if (!users) {
        engine::Log::Error("[CharacterManager:OnInitializeAsync] UserManager is not ready.");
        co_return false;
    }
    const CharacterId selected = users->SelectedCharacterId();
    // A selection that is None or no longer public falls back to the default here, before the
    // ownership checks below read it again.
    if (selected == CharacterId::None || !characterMaps.contains(selected))
        users->SetSelectedCharacterId(DefaultCharacterId());
    if (!users->HasCharacter(DefaultCharacterId())) users->AddCharacter(DefaultCharacterId());
    if (!users->HasCharacter(users->SelectedCharacterId())) users->AddCharacter(users->SelectedCharacterId());
    co_return true;
}

std::shared_ptr<CharacterSettings> CharacterManager::GetCharacterSettings(CharacterId id) const {
    auto it = characterMaps.find(id);
    if (it != characterMaps.end()) return it->second;
    engine::Log::Error("[CharacterManager:GetCharacterSettings] Can't find character id: {0}", engine::EnumToString(id));
    return nullptr;
}

std::shared_ptr<CharacterRarityData> CharacterManager::GetRaritySettings(CharacterRarity rarity) const {
    if (settings.data) {
        auto it = settings.data->rarityMap.find(rarity);
        if (it != settings.data->rarityMap.end() && it->second) return it->second;
    }
    engine::Log::Error("[CharacterManager:GetRaritySettings] Can't find rarity: {0}", engine::EnumToString(rarity));
    return nullptr;
}

bool CharacterManager::Upgrade(CharacterId id) const {
    auto* users = UserManager::Instance();
    if (!users || !users->CanUpgradeCharacter(id)) return false;
    auto character = users->GetCharacter(id);
    // The current level is the index: a character at level 3 pays entry 3 and becomes level 4, so
    // the cost is looked up before the level changes.
    const auto& cost = *settings.data->upgrades[static_cast<std::size_t>(character->level)];
    character->card -= cost.requiredCards;
    users->PayCurrencyCount(CurrencyType::Coin, cost.requiredCoins);
    character->level += 1;
    return true;
}

int LitRatingImages(int imageCount, const MinMaxPair& range, float value) {
    // A single image has no spacing to compute, and the division below would be by zero, so it
    // lights from the middle of the range.
    if (imageCount <= 1) return value >= range.Mean() ? 1 : 0;
    int lit = 0;
    // Thresholds are evenly spaced from Min: with Min 0, Gap 10 and five images they are 0, 2.5,
    // 5, 7.5 and 10, so a value of 6 lights three.
    for (int i = 0; i < imageCount; ++i)
        if (value >= range.Min + static_cast<float>(i) * range.Gap() / static_cast<float>(imageCount - 1)) ++lit;
    return lit;
}

}  // namespace Velkor
