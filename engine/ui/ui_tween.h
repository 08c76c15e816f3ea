#pragma once

#include "engine/tween/tween_manager.h"

namespace engine::ui {

// Interface motion runs on unscaled time: menus keep moving through slow motion and pauses.
inline TweenOptions UiTween(Ease ease = Ease::OutQuad) {
    TweenOptions o;
    o.ease = ease;
    o.unscaledTime = true;
    return o;
}

}  // namespace engine::ui
