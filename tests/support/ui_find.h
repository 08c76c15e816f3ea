#pragma once

#include "engine/ui/widget.h"

#include <string>

namespace velkor::testing {

// The first widget of that name that shows now (active and not faded out), depth first.
inline const engine::ui::Widget* Showing(const engine::ui::Widget& w, const std::string& name) {
    if (!w.ActiveInHierarchy() || w.EffectiveAlpha() <= 0.0f) return nullptr;
    if (w.name() == name) return &w;
    for (const auto& c : w.children())
        if (auto* found = Showing(*c, name)) return found;
    return nullptr;
}

}  // namespace velkor::testing
