/*
 * Hands the clamped quality to the device's switch; a later change to graphicQuality takes effect
 * at the next Refresh.
 */
#include "view/scenery/post_process_compatibility.h"

#include <algorithm>

namespace Velkor {

int PostProcessCompatibility::LevelFor(int graphicQuality) { return graphicQuality <= 0 ? 0 : std::min(graphicQuality, 3); }

void PostProcessCompatibility::Refresh() {
    if (apply) apply(LevelFor(graphicQuality));
}

}  // namespace Velkor
