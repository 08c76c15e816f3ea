#pragma once

#include "core/settings/settings_loader.h"
#include "core/startup/base_manager.h"
#include "profile/crates/crate_settings.h"
#include "profile/items/item_data.h"
#include "profile/shop/shop_product.h"

#include <memory>
#include <vector>

namespace Velkor {

struct CratesResult {
    CrateType type = CrateType::Recycler;
    ItemList reward;
};

// Rolls crate contents, applies them to the profile, reports and counts each opening.
class CratesSystem : public BaseManager<CratesSystem> {
public:
    static constexpr const char* kTypeName = "CratesSystem";

    // Cards of a character stop going to it from this level on (it cannot be upgraded further).
    static constexpr int kFallbackMaxLevel = 9;
    static constexpr int kCoinsPerSurplusCard = 20;

    ResourceSettingsLoader<CratesSystemSettings> settings;

    // Working values of one opening.
    struct AvailableNewCharacter {
        float percent = 0.0f;
        std::vector<CharacterId> characterIds;
    };
    struct PickedCardList {
        CharacterRarity characterRarity = CharacterRarity::Common;
        float percent = 0.0f;
    };

    std::shared_ptr<CrateSettings> GetCrateSettings(CrateType type) const;
    std::shared_ptr<ShopProduct> GetShopProduct(CrateType type) const;

    // Buys, opens, applies and saves one crate; none when buying was refused.
    engine::Task<std::shared_ptr<CratesResult>> BuyOpenSaveCrate(CrateType type);
    // Rolls the contents and counts the opening; the profile is otherwise unchanged. None when the
    // crate's tuning is missing or cannot serve the user's characters.
    std::shared_ptr<CratesResult> OpenCrates(CrateType type);
    engine::Task<bool> SaveCrateResultToUser(std::shared_ptr<CratesResult> result);

    // After the renew advert of the crate screen (crates with canRenewByAds): ends the crate's
    // cool-down and saves. False when the crate cannot be renewed or the advert was cut short.
    engine::Task<bool> RenewCrateByAds(CrateType type, bool watchedToEnd);

    int PickCardCount(CrateType type) const;
    int PickCardTypeCount(CrateType type) const;
    int PickCoinCount(CrateType type) const;

    // True when every rarity the user owns a character of has a card weight.
    bool CanDrawCardsForUser() const;

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override { co_return true; }

private:
    void ReportOpening(const CratesResult& result) const;
    void CountOpening(CrateType type) const;
};

}  // namespace Velkor
