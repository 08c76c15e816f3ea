/*
 * Numbers the kinds of price; ShopPrice charges only Bolt, Star and Coin.
 */
#pragma once

#include "engine/util/enum_names.h"

namespace Velkor {

VELKOR_ENUM(CurrencyType, Free = 0, RewardedAds = 1, Bolt = 2, Star = 3, Coin = 4)

}  // namespace Velkor
