#pragma once

#include "view/hud/hud_panel.h"

namespace Velkor {

class GameManagerView;

// The last-man-standing panel: how many pilots are still flying.
class LastManStandingUI : public HudPanel {
public:
    HudText alivePlayerCount;
    GameManagerView* gameManager = nullptr;

    void Awake() override;
    void UpdateScore();
};

}  // namespace Velkor
