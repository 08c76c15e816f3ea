/*
 * Checks how a shop product decides whether it can be bought, takes its prices and starts its
 * cooldown, first on hand-built products and then on the live catalogue. Balances and cooldowns
 * live in the user profile, and a product finds its timer there through an id derived from
 * productId. Time is moved through the profile's serverTime, so hours pass without waiting. CanBuy
 * and Buy are checked side by side because they must agree.
 */
#include "profile/shop/shop_manager.h"

#include "core/time/time_span.h"
#include "profile/user/user_manager.h"
#include "tests/support/startup_fixture.h"

namespace Velkor {
namespace {

using velkor::testing::StartUpTest;

class ShopTest : public StartUpTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartUp());
        // Advance dereferences serverTime, so it needs a value even when start-up has not supplied
        // one.
        if (!users().serverTime) users().serverTime = DateTime::UtcNow();
    }
    UserManager& users() { return *UserManager::Instance(); }
    void Advance(TimeSpan span) { *users().serverTime += span; }

    // Products built here share the id "test_item" and thus one cooldown slot,
    // "shop_product_test_item". Without a cooldown argument the product can be bought repeatedly.
    static ShopProduct Product(std::vector<ShopPrice> prices, std::shared_ptr<CooldownData> cooldown = nullptr) {
        ShopProduct p;
        p.productId = "test_item";
        for (auto& price : prices) p.price.push_back(std::make_shared<ShopPrice>(price));
        p.cooldownData = std::move(cooldown);
        return p;
    }
};

// All prices are checked together before anything is taken. In the first row the 100 coins are
// there but the star is not, so the coins stay. With 150 coins, two prices of 100 would each pass
// alone, but their sum of 200 does not.
TEST_F(ShopTest, PricesAreAllAffordableOrNothingIsTaken) {
    struct Case {
        const char* name;
        std::vector<ShopPrice> prices;
        int coins, stars;
        bool buys;
        int coinsAfter, starsAfter;
    };
    const std::vector<Case> cases{
        {"coin and star, no star", {{CurrencyType::Coin, 100}, {CurrencyType::Star, 1}}, 100, 0, false, 100, 0},
        {"coin and star, both there", {{CurrencyType::Coin, 100}, {CurrencyType::Star, 1}}, 150, 2, true, 50, 1},
        {"same currency twice adds up", {{CurrencyType::Coin, 100}, {CurrencyType::Coin, 100}}, 150, 0, false, 150, 0},
        {"free costs nothing", {{CurrencyType::Free, 5}}, 0, 0, true, 0, 0},
        {"rewarded ads is no price", {{CurrencyType::RewardedAds, 1}}, 100, 100, false, 100, 100},
        {"negative price is refused", {{CurrencyType::Coin, -50}}, 0, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both balances are set again for each row, so what one purchase took cannot affect the
        // next.
        users().SetCoinCount(c.coins);
        users().SetStarCount(c.stars);
        const auto product = Product(c.prices);
        EXPECT_EQ(product.CanBuy(), c.buys);
        // Buy runs after CanBuy on the same balances, so this also shows that asking does not
        // spend anything.
        EXPECT_EQ(product.Buy(), c.buys);
        EXPECT_EQ(users().CoinCount(), c.coinsAfter);
        EXPECT_EQ(users().StarCount(), c.starsAfter);
    }
}

TEST_F(ShopTest, AnUnhandledCurrencyLogsItsName) {
    engine::LogCapture log;
    // The outer parentheses are needed: the preprocessor would otherwise split the macro argument
    // at the comma inside the braces.
    EXPECT_FALSE((ShopPrice{CurrencyType::RewardedAds, 1}.IsAvailable()));
    EXPECT_FALSE((ShopPrice{CurrencyType::RewardedAds, 1}.Pay()));
    // One message comes from each call. Pay logs under the IsAvailable tag too, because it makes
    // that check before paying.
    EXPECT_EQ(log.Count("[ShopPrice:IsAvailable] Can't handle currency RewardedAds"), 2u);
}

TEST_F(ShopTest, AFreeProductCoolsDownForItsTime) {
    const auto product = Product({{CurrencyType::Free, 0}}, std::make_shared<CooldownData>(CooldownData{CooldownTimeUnit::hour, 4}));
    EXPECT_FALSE(product.GetCooldownInstance());
    ASSERT_TRUE(product.Buy());
    ASSERT_TRUE(users().GetCooldownInstance("shop_product_test_item"));
    EXPECT_FALSE(product.CanBuy());
    EXPECT_FALSE(product.Buy());
    // The steps straddle the end of the timer: 3 h 59 min is still cooling, and two more minutes
    // make 4 h 01 min, when the product is free again.
    Advance(TimeSpan::FromHours(4) - TimeSpan::FromMinutes(1));
    EXPECT_FALSE(product.CanBuy());
    Advance(TimeSpan::FromMinutes(2));
    EXPECT_TRUE(product.CanBuy());

    // A renew advert removes the timer; the next purchase starts a fresh one.
    ASSERT_TRUE(product.Buy());
    users().RemoveCooldownInstance(product.CoolDownId());
    EXPECT_TRUE(product.CanBuy());
    ASSERT_TRUE(product.Buy());
    EXPECT_TRUE(product.IsCooldown());
    // A full four hours, within 36 seconds, shows that the timer started anew and did not carry on
    // from the removed one.
    EXPECT_NEAR(product.GetCooldownInstance()->GetCoolTimeSpan().TotalHours(), 4.0, 0.01);
}

TEST_F(ShopTest, AZeroLengthCooldownNeverRuns) {
    users().SetCoinCount(20);
    // A value of 0 stores no cooldown at all, so two purchases in a row succeed and use up the 20
    // coins.
    const auto product = Product({{CurrencyType::Coin, 10}}, std::make_shared<CooldownData>(CooldownData{CooldownTimeUnit::day, 0}));
    EXPECT_TRUE(product.Buy());
    EXPECT_TRUE(product.Buy());
    EXPECT_FALSE(product.GetCooldownInstance());
    EXPECT_FALSE(users().GetCooldownInstance(product.CoolDownId()));
    EXPECT_EQ(users().CoinCount(), 0);
}

TEST_F(ShopTest, WithoutAProfileNothingCanBeBought) {
    const auto product = Product({{CurrencyType::Free, 0}}, std::make_shared<CooldownData>(CooldownData{CooldownTimeUnit::hour, 4}));
    // The pointer is kept in a local because the users() accessor would dereference null while the
    // instance is cleared. It must be put back before the fixture shuts the game down.
    UserManager* users = UserManager::Instance();
    UserManager::SetInstance(nullptr);
    engine::LogCapture log;
    EXPECT_FALSE(product.CanBuy());
    EXPECT_FALSE(product.Buy());
    UserManager::SetInstance(users);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ShopProduct:Buy] test_item can't be bought without a user profile."));
    // The refusal must come before the cooldown is written, or the restored profile would show a
    // timer for something that was not bought.
    EXPECT_FALSE(users->GetCooldownInstance(product.CoolDownId()));
}

TEST_F(ShopTest, TheCatalogueHoldsTheThreeCrates) {
    auto& shop = *ShopManager::Instance();
    EXPECT_FALSE(shop.GetProduct("no_such_product"));
    for (const char* id : {"crate_recycler", "crate_star", "crate_tavri"}) {
        auto product = shop.GetProduct(id);
        ASSERT_TRUE(product) << id;
        EXPECT_EQ(product->productId, id);
        // Stops the test on an empty price list, since price[0] is read further down.
        ASSERT_FALSE(product->price.empty());
    }
    auto tavri = shop.GetProduct("crate_tavri");
    EXPECT_EQ(tavri->CoolDownId(), "shop_product_crate_tavri");
    EXPECT_EQ(tavri->price[0]->currency, CurrencyType::Free);
    ASSERT_TRUE(tavri->cooldownData);
    EXPECT_EQ(tavri->cooldownData->timeUnit, CooldownTimeUnit::day);
    EXPECT_EQ(tavri->cooldownData->timeValue, 1);
    EXPECT_TRUE(tavri->IsCooldown());  // a new profile waits a day for its first free crate
    EXPECT_FALSE(tavri->CanBuy());
}

TEST_F(ShopTest, AWatchedCoinAdvertGivesFiveHundredCoins) {
    users().SetCoinCount(7);
    auto& shop = *ShopManager::Instance();
    // The refused call must leave the balance at 7, so that the later 507 is exactly one grant of
    // 500.
    EXPECT_FALSE(shop.ChargeCoinsForAdvert(false).Result());
    EXPECT_EQ(users().CoinCount(), 7);
    auto items = shop.ChargeCoinsForAdvert(true).Result();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->items.size(), 1u);
    EXPECT_EQ(items->items[0]->itemType, ItemType::Coin);
    EXPECT_EQ(items->items[0]->count, 500);
    EXPECT_EQ(users().CoinCount(), 507);
}

}  // namespace
}  // namespace Velkor
