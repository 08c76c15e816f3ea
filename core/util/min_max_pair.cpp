#include "core/util/min_max_pair.h"

#include "engine/util/random.h"

namespace Velkor {

float MinMaxPair::Clamp(float value) const {
    // Not std::clamp: a reversed authored range must not be undefined behaviour.
    if (value < Min) return Min;
    if (value > Max) return Max;
    return value;
}

float MinMaxPair::RandomValue() const { return engine::Random::Range(Min, Max); }

}  // namespace Velkor
