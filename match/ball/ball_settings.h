#pragma once

#include "core/json/json_form.h"

#include <string>

namespace Velkor {

// Speeds in world units per second.
struct BallSettings {
    static constexpr const char* kTypeName = "BallSettings";
    float initialSpeed = 30.0f;  // first shot after a reset; also the unit of gain per shot
    float maxSpeed = 120.0f;
    float accFactor = 0.25f;   // the reference shooter factor
    float maxScale = 2.0f;     // growth stops once the x scale reaches this
    float scaleFactor = 0.1f;  // growth per shot, as a fraction of the initial scale
    std::string ballPrefab = "Ball";
    std::string viewPrefab = "BallView";
};
VELKOR_RECORD(BallSettings, initialSpeed, maxSpeed, accFactor, maxScale, scaleFactor, ballPrefab, viewPrefab)

}  // namespace Velkor
