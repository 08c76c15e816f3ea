#include "profile/shop/shop_product.h"

#include "engine/log/log.h"
#include "profile/user/user_manager.h"

#include <map>

namespace Velkor {

std::shared_ptr<CooldownInstance> ShopProduct::GetCooldownInstance() const {
    auto* users = UserManager::Instance();
    if (!HasCooldown() || !users) return nullptr;
    return users->GetCooldownInstance(CoolDownId());
}

bool ShopProduct::IsCooldown() const {
    auto cooldown = GetCooldownInstance();
    return cooldown && cooldown->IsCooldown();
}

bool ShopProduct::CanBuy() const {
    // Prices in the same currency add up: two Coin prices must both be covered, or paying the
    // second would fail after the first was already taken.
    std::map<CurrencyType, long long> totals;
    for (const auto& p : price) {
        if (!p || !p->IsAvailable()) return false;
        if (p->currency != CurrencyType::Free) totals[p->currency] += p->count;
    }
    // Without a profile there is nowhere to take the price from or to keep the cool-down.
    auto* users = UserManager::Instance();
    if (!users) return false;
    for (const auto& [currency, total] : totals)
        if (users->GetCurrencyCount(currency) < total) return false;
    return !IsCooldown();
}

bool ShopProduct::Buy() const {
    auto* users = UserManager::Instance();
    if (!users) {
        engine::Log::Error("[ShopProduct:Buy] {0} can't be bought without a user profile.", productId);
        return false;
    }
    if (!CanBuy()) return false;
    std::vector<const ShopPrice*> paid;
    for (const auto& p : price) {
        if (!p->Pay()) {
            // CanBuy checked the totals, so this is an inconsistent profile; give back what was
            // taken rather than leave the user short for nothing.
            for (const ShopPrice* back : paid)
                if (back->currency != CurrencyType::Free) users->AddCurrencyCount(back->currency, back->count);
            return false;
        }
        paid.push_back(p.get());
    }
    if (HasCooldown())
        users->SetCooldownInstance(CoolDownId(), std::make_shared<CooldownInstance>(cooldownData->MakeNewFromNow()));
    return true;
}

}  // namespace Velkor
