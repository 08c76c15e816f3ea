#pragma once

#include "core/settings/settings_loader.h"
#include "core/startup/base_manager.h"
#include "profile/items/item_data.h"
#include "profile/shop/shop_product.h"

#include <map>
#include <memory>
#include <string>

namespace Velkor {

struct ShopManagerSettings {
    static constexpr const char* kTypeName = "ShopManagerSettings";
    std::map<std::string, std::shared_ptr<ShopProduct>> productMap;  // by productId
};
VELKOR_RECORD(ShopManagerSettings, productMap)

// The shop catalogue, read once at start-up.
class ShopManager : public BaseManager<ShopManager> {
public:
    static constexpr const char* kTypeName = "ShopManager";
    static constexpr int kAdvertCoinReward = 500;  // coins for one watched CoinCharge advert

    ResourceSettingsLoader<ShopManagerSettings> settings;

    // None when the id is not in the catalogue.
    std::shared_ptr<ShopProduct> GetProduct(const std::string& productId) const;

    // After the CoinCharge advert: 500 coins, saved. None, with nothing given, when the advert was
    // not watched to the end. The caller asks first and shows the items in the reward dialog.
    engine::Task<std::shared_ptr<ItemList>> ChargeCoinsForAdvert(bool watchedToEnd);

protected:
    engine::Task<bool> OnInitializeAsync() override;
    engine::Task<bool> OnTerminate() override { co_return true; }
};

}  // namespace Velkor
