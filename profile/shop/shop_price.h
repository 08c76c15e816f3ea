#pragma once

#include "core/json/json_form.h"
#include "profile/shop/currency_type.h"

namespace Velkor {

// One price of a shop product. Only Free, Bolt, Star and Coin can be charged.
struct ShopPrice {
    CurrencyType currency = CurrencyType::Free;
    int count = 0;

    // Free always; Bolt, Star and Coin when the balance covers `count`.
    bool IsAvailable() const;
    // Takes `count` from the balance; false (and nothing taken) when it does not suffice.
    bool Pay() const;
};
VELKOR_RECORD(ShopPrice, currency, count)

}  // namespace Velkor
