#pragma once

#include "core/json/json_form.h"

namespace Velkor {

// Global tuning, set on the start-up object by each scene.
struct GameSettings {
    static constexpr const char* kTypeName = "GameSettings";
    // Factor by which the result screen's watch-an-advert button multiplies the match rewards.
    int adResultRewardsMulitplier = 5;
};
VELKOR_RECORD(GameSettings, adResultRewardsMulitplier)

}  // namespace Velkor
