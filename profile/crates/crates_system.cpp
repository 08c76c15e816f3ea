/*
 * Rolls a crate's reward from weighted tables and the characters the user owns, and runs the
 * purchase around that roll. BuyOpenSaveCrate checks the card weights, takes the price, calls
 * OpenCrates, gives and saves the reward, then reschedules the Tavri reminder. OpenCrates yields a
 * fixed first-time reward, one new character, or cards with coins. It reports and counts the
 * opening itself but leaves giving the reward to SaveCrateResultToUser, so a direct caller has to
 * make that call too.
 */
#include "profile/crates/crates_system.h"

#include "core/analytics/analytics.h"
#include "core/time/date_time.h"
#include "core/util/random_extensions.h"
#include "core/util/saturating_add.h"
#include "core/util/string_extensions.h"
#include "engine/util/random.h"
#include "profile/characters/character_manager.h"
#include "profile/crates/tavri_crate_reminder.h"
#include "profile/shop/shop_manager.h"
#include "profile/user/user_manager.h"
#include "services/notifications/notifications_manager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace Velkor {
namespace {

std::shared_ptr<ItemData> MakeItem(ItemType type, int count, std::string extraInfo = {}) {
    return std::make_shared<ItemData>(ItemData{type, count, std::move(extraInfo)});
}

// Drops the fraction, so 7.9 becomes 7; card and coin amounts are never rounded up.
int Truncate(float value) { return static_cast<int>(std::trunc(value)); }

int MaxLevel() {
    auto* characters = CharacterManager::Instance();
    if (characters && characters->settings.data) return characters->settings.data->characterMaxLevel();
    return CratesSystem::kFallbackMaxLevel;
}

// Searches the map directly because a miss is a normal answer here, while GetCharacterSettings
// would log an error for it.
std::shared_ptr<CharacterSettings> SettingsOf(CharacterId id) {
    auto* characters = CharacterManager::Instance();
    if (!characters) return nullptr;
    auto it = characters->characterMaps.find(id);
    return it == characters->characterMaps.end() ? nullptr : it->second;
}

// Owned characters of a rarity, in id order.
std::vector<std::shared_ptr<UserCharacterData>> OwnedOfRarity(const UserManager& users, CharacterRarity rarity) {
    std::vector<std::shared_ptr<UserCharacterData>> owned;
    // An owned character that is not public has no entry in characterMaps, so it is passed over
    // and can't be given cards.
    for (const auto& [id, data] : users.OwnedCharacterMap()) {
        auto s = SettingsOf(id);
        if (data && s && s->rarity == rarity) owned.push_back(data);
    }
    return owned;
}

}  // namespace

engine::Task<bool> CratesSystem::OnInitializeAsync() {
    if (!settings.Load()) co_return false;
    for (const auto& [type, crate] : settings.data->crateSettingsMap) {
        // An empty entry is tolerated at start-up; GetCrateSettings returns null for it, just as
        // for a type that is not in the map.
        if (!crate) continue;
        // The shop starts after us, so only the ids can be checked here.
        if (crate->shopProductId.empty())
            engine::Log::Error("[CratesSystem:OnInitializeAsync] crate {0} names no shop product",
                               engine::EnumToString(type));
    }
    co_return true;
}

std::shared_ptr<CrateSettings> CratesSystem::GetCrateSettings(CrateType type) const {
    if (!settings.data) return nullptr;
    auto it = settings.data->crateSettingsMap.find(type);
    return it == settings.data->crateSettingsMap.end() ? nullptr : it->second;
}

// Null covers a crate without settings, a shop that is not up and an id outside the catalogue;
// callers treat these cases alike.
std::shared_ptr<ShopProduct> CratesSystem::GetShopProduct(CrateType type) const {
    auto crate = GetCrateSettings(type);
    auto* shop = ShopManager::Instance();
    if (!crate || !shop) return nullptr;
    return shop->GetProduct(crate->shopProductId);
}

int CratesSystem::PickCardCount(CrateType type) const {
    auto crate = GetCrateSettings(type);
    if (!crate || !settings.data) return 0;
    // The multiplier applies before the fraction is dropped: a drawn 7 with multiplier 1.5 gives
    // 10.5, so 10 cards.
    return Truncate(settings.data->cardCountRange.RandomValue() * crate->multiply);
}

int CratesSystem::PickCardTypeCount(CrateType type) const {
    auto crate = GetCrateSettings(type);
    // The number of draws is not scaled by the crate's multiplier, unlike the card and coin
    // counts.
    return crate ? Truncate(crate->cardTypeRange.RandomValue()) : 0;
}

int CratesSystem::PickCoinCount(CrateType type) const {
    auto crate = GetCrateSettings(type);
    if (!crate || !settings.data) return 0;
    return Truncate(settings.data->coinCountRange.RandomValue() * crate->multiply);
}

bool CratesSystem::CanDrawCardsForUser() const {
    auto* users = UserManager::Instance();
    auto* characters = CharacterManager::Instance();
    if (!users || !characters || !settings.data) return false;
    for (const auto& [rarity, _] : characters->CharacterRarityMap) {
        // A rarity without an owned character is never drawn for cards, so it may lack a weight.
        if (OwnedOfRarity(*users, rarity).empty()) continue;
        if (!settings.data->characterCardTables.contains(rarity)) {
            engine::Log::Error("[CratesSystem:OpenCrates] no card weight for rarity {0}", engine::EnumToString(rarity));
            return false;
        }
    }
    return true;
}

engine::Task<std::shared_ptr<CratesResult>> CratesSystem::BuyOpenSaveCrate(CrateType type) {
    auto product = GetShopProduct(type);
    if (!product) {
        engine::Log::Error("Can't buy crate shopProduct is null.");
        co_return nullptr;
    }
    // A crate that cannot be rolled must not take the price first.
    if (!CanDrawCardsForUser()) co_return nullptr;
    // Buy runs only after CanBuy agrees, and a refusal from either ends here with nothing rolled
    // or counted.
    if (!product->CanBuy() || !product->Buy()) co_return nullptr;

    auto result = OpenCrates(type);
    if (!result) co_return nullptr;
    co_await SaveCrateResultToUser(result);

    if (type == CrateType::Tavri && product->HasCooldown()) {
        auto cooldown = product->GetCooldownInstance();
        if (auto* notifications = NotificationsManager::Instance(); notifications && cooldown) {
            // One reminder per crate: the one for the previous timer is no longer true.
            notifications->CancelNotification(kTavriCrateReminderKey);
            // The purchase has just gone through, so the reminder is due one full cool-down from
            // now, expressed in local time as SendTavriCrateReminder expects.
            SendTavriCrateReminder(*notifications, DateTime::UtcNow().ToLocalTime() + cooldown->GetCoolTimeSpan());
        }
    }
    co_return result;
}

std::shared_ptr<CratesResult> CratesSystem::OpenCrates(CrateType type) {
    auto* users = UserManager::Instance();
    auto* characters = CharacterManager::Instance();
    auto crate = GetCrateSettings(type);
    if (!users || !characters || !crate || !settings.data) {
        engine::Log::Error("[CratesSystem:OpenCrates] can't open crate {0}", engine::EnumToString(type));
        return nullptr;
    }
    const auto& tables = *settings.data;
    auto result = std::make_shared<CratesResult>();
    result->type = type;
    auto& items = result->reward.items;

    const auto stats = users->Stats();
    // CountOpening runs at the end of an opening, so the counter still reads 0 while the first
    // Recycler crate is being rolled.
    const bool firstRecycler = type == CrateType::Recycler && stats && stats->cratesStats &&
                               stats->cratesStats->recyclerOpenCount == 0;
    if (firstRecycler) {
        // The guided first crate: enough cards for the first upgrade, never a surprise character.
        const std::string selected = engine::EnumToString(users->SelectedCharacterId());
        items.push_back(MakeItem(ItemType::CharacterCard, engine::Random::Range(20, 25), selected));
        items.push_back(MakeItem(ItemType::Coin, engine::Random::Range(200, 220)));
    } else {
        // Repeated here because OpenCrates can be called without BuyOpenSaveCrate; the at() lookup
        // of card weights below depends on it.
        if (!CanDrawCardsForUser()) return nullptr;

        // New-character candidates per rarity. Characters already waiting to be unlocked are left
        // out too: rolling one again would make the crate worthless.
        std::vector<AvailableNewCharacter> candidates;
        for (const auto& [rarity, ids] : characters->CharacterRarityMap) {
            auto chance = tables.newCharacterTables.find(rarity);
            // A rarity missing from the table yields no new characters, which is a valid setting
            // and not an error.
            if (chance == tables.newCharacterTables.end()) continue;
            // The multiplier scales the chance itself: 2 percent points with multiplier 1.5 become
            // 3.
            AvailableNewCharacter available{chance->second * crate->multiply, {}};
            for (CharacterId id : ids) {
                auto s = SettingsOf(id);
                if (!s || s->trophyRoadCharacter || users->HasCharacter(id) || users->IsUnlockableCharacter(id)) continue;
                available.characterIds.push_back(id);
            }
            // A rarity with nobody left to win drops out, and its share is not passed to the
            // others; it adds to the chance of getting cards instead.
            if (!available.characterIds.empty()) candidates.push_back(std::move(available));
        }

        // The chances add up: walk the rarities, taking each one's share off the roll.
        float roll = engine::Random::Range(0.0f, 100.0f);
        // With shares of 5 and 3, a roll of 7 fails the first, leaves 2 and wins the second. A
        // roll of 9 leaves 4, then 1, and no character is won.
        for (const auto& available : candidates) {
            if (roll <= available.percent) {
                const CharacterId id = PickRandom(available.characterIds);
                // The count of a Character item is a rolled card count, not the number of
                // characters.
                items.push_back(MakeItem(ItemType::Character, PickCardCount(type), engine::EnumToString(id)));
                break;
            }
            roll -= available.percent;
        }

        // Still empty means that no new character was won; a crate holds either a character or
        // cards and coins, not both.
        if (items.empty()) {
            // Card draws among the rarities the user owns.
            std::vector<PickedCardList> weights;
            float sum = 0.0f;
            for (const auto& [rarity, _] : characters->CharacterRarityMap) {
                if (OwnedOfRarity(*users, rarity).empty()) continue;
                const float w = tables.characterCardTables.at(rarity);
                weights.push_back({rarity, w});
                sum += w;
            }
            std::vector<PickedCardList> picked;
            // A user without any owned public character gets no draws, and the crate then holds
            // coins at most.
            const int draws = weights.empty() ? 0 : PickCardTypeCount(type);
            for (int i = 0; i < draws; ++i) {
                // With weights 60 and 30, a value of 70 passes the first, leaves 10 and lands on
                // the second.
                float x = engine::Random::Range(0.0f, sum);
                for (std::size_t k = 0; k < weights.size(); ++k) {
                    // The last rarity takes any rounding left over at the top of the range.
                    if (x <= weights[k].percent || k + 1 == weights.size()) {
                        // Weights stay in place after a pick, so several draws can land on the
                        // same rarity, and each one adds its own share.
                        picked.push_back(weights[k]);
                        break;
                    }
                    x -= weights[k].percent;
                }
            }

            const int cardCount = PickCardCount(type);
            int coins = PickCoinCount(type);
            float total = 0.0f;
            // Sums the picks, not the weight table, so that the shares of the drawn rarities add
            // up to the whole card count.
            for (const auto& p : picked) total += p.percent;
            const int maxLevel = MaxLevel();

            std::vector<CharacterId> order;
            std::map<CharacterId, int> cards;
            for (const auto& p : picked) {
                // All-zero weights would divide by zero; share the cards evenly then.
                const float share = total > 0.0f ? p.percent / total : 1.0f / static_cast<float>(picked.size());
                // For 10 cards and picks weighing 60 and 30, the shares 6.67 and 3.33 become 6 and
                // 3; the card lost to truncation is not handed out.
                const int n = Truncate(static_cast<float>(cardCount) * share);
                bool placed = false;
                // Starts at the drawn rarity and steps down until someone can still use the cards:
                // Epic tries Epic, SuperRare, Rare, then Common, but never Legendary.
                for (int r = static_cast<int>(p.characterRarity); r >= static_cast<int>(CharacterRarity::Common); --r) {
                    std::vector<CharacterId> eligible;
                    for (const auto& c : OwnedOfRarity(*users, static_cast<CharacterRarity>(r)))
                        if (c->level < maxLevel) eligible.push_back(c->id);
                    if (eligible.empty()) continue;
                    const CharacterId id = PickRandom(eligible);
                    // The map merges repeated picks of a character into one item, while this list
                    // keeps the order in which characters were first picked.
                    if (!cards.contains(id)) order.push_back(id);
                    cards[id] += n;
                    placed = true;
                    break;
                }
                // Nobody at this rarity or below can use the cards, so they turn into coins: 5
                // cards add 100.
                if (!placed) coins += n * kCoinsPerSurplusCard;
            }
            for (CharacterId id : order)
                items.push_back(MakeItem(ItemType::CharacterCard, cards[id], engine::EnumToString(id)));
            if (coins >= 1) items.push_back(MakeItem(ItemType::Coin, coins));
        }
    }

    ReportOpening(*result);
    // Changes the statistics in memory only; they are written by the caller's next save.
    CountOpening(type);
    return result;
}

engine::Task<bool> CratesSystem::RenewCrateByAds(CrateType type, bool watchedToEnd) {
    auto* users = UserManager::Instance();
    auto crate = GetCrateSettings(type);
    auto product = GetShopProduct(type);
    // Every condition is checked before the cool-down is touched, so a refusal leaves the profile
    // unchanged.
    if (!watchedToEnd || !users || !crate || !crate->canRenewByAds || !product) co_return false;
    // The crate on screen is the one renewed (the Star crate is the only renewable one we ship).
    users->RemoveCooldownInstance(product->CoolDownId());
    co_await users->SaveUserDataAsync();
    co_return true;
}

engine::Task<bool> CratesSystem::SaveCrateResultToUser(std::shared_ptr<CratesResult> result) {
    auto* users = UserManager::Instance();
    if (!result || !users) co_return false;
    // Giving the items does not save them, so the save has to follow; its outcome is what the
    // caller gets back.
    result->reward.GiveThisToUser();
    co_return co_await users->SaveUserDataAsync();
}

void CratesSystem::ReportOpening(const CratesResult& result) const {
    const std::string name = engine::EnumToString(result.type);
    std::map<std::string, AnalyticsValue> parameters{{"type", name}};
    // Numbers only the card items, from 1, so the keys run card_1_type, card_1_amount, card_2_type
    // and so on, wherever the cards stand in the list.
    int cardIndex = 0;
    for (const auto& item : result.reward.items) {
        if (!item) continue;
        switch (item->itemType) {
            case ItemType::Coin: parameters["coin"] = item->count; break;
            case ItemType::Character: parameters["ship"] = ToLowerAscii(item->extraInfo); break;
            case ItemType::CharacterCard: {
                ++cardIndex;
                const std::string prefix = "card_" + std::to_string(cardIndex) + "_";
                parameters[prefix + "type"] = ToLowerAscii(item->extraInfo);
                parameters[prefix + "amount"] = item->count;
                break;
            }
            default: break;
        }
    }
    Analytics::LogEvent("event_open_" + ToLowerAscii(name), parameters);
}

void CratesSystem::CountOpening(CrateType type) const {
    auto* users = UserManager::Instance();
    auto stats = users ? users->Stats() : nullptr;
    if (!stats) return;
    // A profile without crate statistics gets them at its first counted opening.
    if (!stats->cratesStats) stats->cratesStats = std::make_shared<CratesStats>();
    auto& counts = *stats->cratesStats;
    switch (type) {
        case CrateType::Recycler: SaturatingAddTo(counts.recyclerOpenCount, std::int64_t{1}); break;
        case CrateType::Star: SaturatingAddTo(counts.starOpenCount, std::int64_t{1}); break;
        case CrateType::Tavri: SaturatingAddTo(counts.tavriOpenCount, std::int64_t{1}); break;
    }
    // Raised once per opening whatever the type, next to that type's own counter.
    SaturatingAddTo(counts.totalOpenCount, std::int64_t{1});
}

}  // namespace Velkor
