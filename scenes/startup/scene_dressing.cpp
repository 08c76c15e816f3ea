/*
 * Holds one dressing per application. Without a slot, reads return a shared empty dressing and a
 * set is dropped.
 */
#include "scenes/startup/scene_dressing.h"

#include "engine/loop/app_local.h"

namespace Velkor {
namespace {
engine::AppLocal<SceneDressing> current;
}  // namespace

const SceneDressing& CurrentSceneDressing() {
    static const SceneDressing none;
    auto* slot = current.Find();
    return slot ? *slot : none;
}

void SetSceneDressing(SceneDressing dressing) {
    if (auto* slot = current.Find()) *slot = std::move(dressing);
}

}  // namespace Velkor
