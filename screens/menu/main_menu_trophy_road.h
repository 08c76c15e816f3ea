#pragma once

#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <string>

namespace Velkor {

// The main menu's trophy-road widget: progress towards the next reward, or its claim button.
class MainMenuTrophyRoad {
public:
    engine::ui::Button* claimButton = nullptr;
    engine::ui::Button* normalButton = nullptr;
    engine::ui::Slider* progressSlider = nullptr;
    engine::ui::Text* progressText = nullptr;
    engine::ui::Widget* guideBadge = nullptr;

    bool claimShown = false;
    bool allClaimed = false;
    float progress = 0.0f;
    std::string text;
    bool guideBadgeShown = false;

    void Build(engine::ui::Widget& area);
    void Refresh();
    void OnClickTrophyRoadButton();
};

}  // namespace Velkor
