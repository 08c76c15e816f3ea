#pragma once

#include "engine/ui/style.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"

#include <string>
#include <utility>

namespace Velkor {

// A piece of the HUD that is shown or hidden. What it shows is kept here too, so the HUD works the
// same with no interface at all (a headless match) and tests can read it.
struct HudPart {
    engine::ui::Widget* widget = nullptr;
    bool shown = false;

    // Coming up, it eases in; going, it is gone at once.
    void SetActive(bool on) {
        if (widget) {
            if (on && !widget->active && widget->ui()) {
                widget->alpha = 0.0f;
                widget->Fade(1.0f, engine::ui::style::kMotion);
            }
            widget->active = on;
        }
        shown = on;
    }
};

// A text of the HUD; the same with or without a widget behind it.
struct HudText {
    engine::ui::Text* widget = nullptr;
    std::string text;

    void Set(std::string value) {
        text = std::move(value);
        if (widget) widget->SetText(text);
    }
    // A kick of the scale on a counter that changed.
    void Punch() const {
        if (widget) widget->Punch(0.2f, 0.5f, 5, 1.0f);
    }
};

}  // namespace Velkor
