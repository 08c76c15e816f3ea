/*
 * Checks whether the user can meet a price and takes it from their balance. Both methods let Free
 * through first, then refuse currencies that have no balance to charge, and only then turn to
 * UserManager.
 */
#include "profile/shop/shop_price.h"

#include "engine/log/log.h"
#include "profile/user/user_manager.h"

namespace Velkor {
namespace {

// RewardedAds is left out, so such a price is logged and refused.
bool IsChargeable(CurrencyType currency) {
    return currency == CurrencyType::Bolt || currency == CurrencyType::Star || currency == CurrencyType::Coin;
}

// A negative price would pay the buyer; treat it as a broken catalogue entry.
bool IsValidCount(int count) {
    if (count >= 0) return true;
    engine::Log::Error("[ShopPrice] negative price {0}", count);
    return false;
}

}  // namespace

bool ShopPrice::IsAvailable() const {
    if (currency == CurrencyType::Free) return true;
    if (!IsChargeable(currency)) {
        engine::Log::Error("[ShopPrice:IsAvailable] Can't handle currency {0}", engine::EnumToString(currency));
        return false;
    }
    auto* users = UserManager::Instance();
    // The count is validated before the comparison, since any balance of zero or more would
    // satisfy a negative price.
    return users && IsValidCount(count) && users->GetCurrencyCount(currency) >= count;
}

bool ShopPrice::Pay() const {
    if (currency == CurrencyType::Free) return true;
    if (!IsChargeable(currency)) {
        engine::Log::Error("[ShopPrice:IsAvailable] Can't handle currency {0}", engine::EnumToString(currency));
        return false;
    }
    auto* users = UserManager::Instance();
    // Does not call IsAvailable; the result of PayCurrencyCount decides.
    return users && IsValidCount(count) && users->PayCurrencyCount(currency, count);
}

}  // namespace Velkor
