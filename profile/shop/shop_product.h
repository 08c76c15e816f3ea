#pragma once

#include "core/json/json_form.h"
#include "core/time/cooldown_data.h"
#include "core/time/cooldown_instance.h"
#include "profile/shop/shop_price.h"

#include <memory>
#include <string>
#include <vector>

namespace Velkor {

// A catalogue entry: all of its prices are paid on a purchase, and an optional cool-down makes it
// available again only after a while (the free timed crates).
struct ShopProduct {
    std::string productId;
    std::vector<std::shared_ptr<ShopPrice>> price;  // paid in list order
    std::shared_ptr<CooldownData> cooldownData;     // none, or timeValue 0, for no cool-down

    // Key of the running cool-down in the profile: "shop_product_" + productId.
    std::string CoolDownId() const { return "shop_product_" + productId; }
    bool HasCooldown() const { return cooldownData && cooldownData->timeValue > 0; }
    // None without a cool-down, or when the product was never bought.
    std::shared_ptr<CooldownInstance> GetCooldownInstance() const;
    bool IsCooldown() const;
    bool CanBuy() const;
    // Pays every price and starts the cool-down; does not save the profile.
    bool Buy() const;
};
VELKOR_RECORD(ShopProduct, productId, price, cooldownData)

}  // namespace Velkor
