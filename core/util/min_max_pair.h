#pragma once

#include "core/json/json_form.h"
#include "engine/util/random.h"

namespace Velkor {

// An authored float range (crate counts, bolt spawning, rating bars). Min is expected not to exceed Max.
struct MinMaxPair {
    float Min = 0.0f;
    float Max = 0.0f;

    // `value` limited to [Min, Max].
    float Clamp(float value) const;
    float Gap() const { return Max - Min; }
    float Mean() const { return Min + (Max - Min) * 0.5f; }
    // Uniform in [Min, Max], both ends included, from the game's random source.
    float RandomValue() const;
    // The same from `stream`.
    float RandomValue(engine::RandomStream& stream) const { return stream.Range(Min, Max); }
};
VELKOR_RECORD(MinMaxPair, Min, Max)

}  // namespace Velkor
