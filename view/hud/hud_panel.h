#pragma once

#include "engine/scene/component.h"
#include "view/hud/hud_part.h"

#include <vector>

namespace Velkor {

// A mode's panel of the HUD. Its parts show while the component is enabled and hide while it is
// not, so a mode scene turns a panel on or off with the component alone.
class HudPanel : public engine::Component {
public:
    std::vector<HudPart> parts;

    void Awake() override {
        if (!enabled()) Show(false);
    }
    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }

private:
    void Show(bool on) {
        for (HudPart& part : parts) part.SetActive(on);
    }
};

}  // namespace Velkor
