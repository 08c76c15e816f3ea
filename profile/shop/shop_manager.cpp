#include "profile/shop/shop_manager.h"

#include "profile/user/user_manager.h"

namespace Velkor {

engine::Task<bool> ShopManager::OnInitializeAsync() {
    if (!settings.Load()) co_return false;
    auto& products = settings.data->productMap;
    for (auto it = products.begin(); it != products.end();) {
        if (!it->second) {
            engine::Log::Error("[ShopManager:OnInitializeAsync] product {0} is empty", it->first);
            it = products.erase(it);
            continue;
        }
        // The key is what callers look up, and the cool-down id is built from productId: keep them
        // the same so a typo cannot make a free crate's timer live under another key.
        auto& product = *it->second;
        if (product.productId != it->first) {
            if (!product.productId.empty())
                engine::Log::Warning("[ShopManager:OnInitializeAsync] product {0} has id {1}; using the key",
                                     it->first, product.productId);
            product.productId = it->first;
        }
        ++it;
    }
    co_return true;
}

std::shared_ptr<ShopProduct> ShopManager::GetProduct(const std::string& productId) const {
    if (!settings.data) return nullptr;
    auto it = settings.data->productMap.find(productId);
    return it == settings.data->productMap.end() ? nullptr : it->second;
}

engine::Task<std::shared_ptr<ItemList>> ShopManager::ChargeCoinsForAdvert(bool watchedToEnd) {
    auto* users = UserManager::Instance();
    if (!watchedToEnd || !users) co_return nullptr;
    auto items = std::make_shared<ItemList>();
    items->items.push_back(std::make_shared<ItemData>(ItemData{ItemType::Coin, kAdvertCoinReward, ""}));
    items->GiveThisToUser();
    co_await users->SaveUserDataAsync();
    co_return items;
}

}  // namespace Velkor
