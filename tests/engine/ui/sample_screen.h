#pragma once

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/state_switch.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_root.h"

#include <vector>

namespace velkor::testing {

// A busy menu built the way the screens build theirs: a top bar of counters, a settings panel
// with every kind of control and a scrolled grid of tiles, a cool-down gauge and a progress bar.
struct SampleScreen {
    engine::ui::Widget* topBar = nullptr;
    engine::ui::Image* panel = nullptr;
    engine::ui::Image* gauge = nullptr;
    engine::ui::Slider* progress = nullptr;
    engine::ui::Button* play = nullptr;
    engine::ui::Button* back = nullptr;
    engine::ui::Button* settings = nullptr;
    engine::ui::Toggle* music = nullptr;
    engine::ui::Slider* volume = nullptr;
    engine::ui::StateSwitch* quality = nullptr;
    engine::ui::ScrollView* list = nullptr;
    std::vector<engine::ui::Widget*> blocks;  // the parts that must never overlap
};

SampleScreen BuildSampleScreen(engine::ui::Widget& root);

}  // namespace velkor::testing
