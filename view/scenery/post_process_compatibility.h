#pragma once

#include "engine/scene/component.h"

#include <functional>

namespace Velkor {

// Post-processing by graphics quality: off at the lowest, otherwise the device's own level for it.
class PostProcessCompatibility : public engine::Component {
public:
    int graphicQuality = 2;                // the stored "GraphicQuality" preference
    std::function<void(int level)> apply;  // the render device's post-processing switch

    void Awake() override { Refresh(); }
    void Refresh();
    // The device level for a quality: 0 (none) at quality 0 or below, up to 3 (bloom and vignette).
    static int LevelFor(int graphicQuality);
};

}  // namespace Velkor
