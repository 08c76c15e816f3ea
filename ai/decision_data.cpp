/*
 * Each decision step starts with Prepare, which empties the weight list; the weights added next
 * feed PickNext, which draws one and keeps it in lastAction.
 */
#include "ai/decision_data.h"

#include "engine/util/random.h"

#include <stdexcept>

namespace Velkor {

float ActionWeights::Total() const {
    float total = 0.0f;
    for (const auto& item : items) total += item.weight;
    return total;
}

void DecisionData::Prepare() {
    actionWeights.items.clear();
    ++id;
}

std::optional<ActionWeightItem> DecisionData::PickNext() {
    lastAction.reset();
    const float total = actionWeights.Total();
    if (total <= 0.0f) return lastAction;
    float r = engine::Random::Range(0.0f, total);
    // Takes weight after weight off r: with weights 1 and 3, r = 2.5 misses the first, becomes 1.5
    // and falls in the second.
    for (const auto& item : actionWeights.items) {
        if (r <= item.weight) {
            lastAction = item;
            break;
        }
        r -= item.weight;
    }
    return lastAction;
}

void ActionTypeConverter::Read(const std::string&) {
    throw std::logic_error("Unnecessary because CanRead is false. The type will skip the converter.");
}

}  // namespace Velkor
