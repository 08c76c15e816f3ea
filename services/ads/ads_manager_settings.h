#pragma once

#include "core/json/json_form.h"
#include "services/ads/ads_unit_id.h"

#include <map>
#include <string>

namespace Velkor {

struct AdsManagerSettings {
    static constexpr const char* kTypeName = "AdsManagerSettings";
    // The advert network's unit id of each placement.
    std::map<AdsUnitId, std::string> adUnitIds;
    float loadDelaySeconds = 1.0f;  // real seconds until a requested advert is ready
    float advertSeconds = 5.0f;     // real seconds an advert plays before its reward
    bool failToLoad = false;        // no advert ever loads (tests, players who turn adverts off)
};
VELKOR_RECORD(AdsManagerSettings, adUnitIds, loadDelaySeconds, advertSeconds, failToLoad)

}  // namespace Velkor
