#pragma once

#include "engine/util/enum_names.h"

namespace Velkor {

// The rewarded-advert placements the screens offer.
VELKOR_ENUM(AdsUnitId, None = -1, CoinCharge = 0, RenewStarCrate = 1, DoubleRewardsVictory = 2,
            DoubleRewardsDefeated = 3, Max = 4)

}  // namespace Velkor
