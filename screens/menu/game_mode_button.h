/*
 * Holds one card's mode, its widgets and the state last worked out for them. The widget pointers
 * are null until Build and are not owned here.
 */
#pragma once

#include "core/types/game_enums.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Velkor {

class NewMainMenuUI;

// One mode's play card on the main menu, with its locked and unlockable covers and info.
class GameModeButton {
public:
    GameModeButton(GameMode mode, NewMainMenuUI& menu) : gameMode(mode), mainMenuUI(&menu) {}

    GameMode gameMode;
    // Kept as a plain pointer, so the menu has to outlive the card.
    NewMainMenuUI* mainMenuUI;
    engine::ui::Button* playButton = nullptr;
    engine::ui::Widget* lockedCover = nullptr;
    engine::ui::Widget* unlockableCover = nullptr;
    engine::ui::Widget* infoPanel = nullptr;
    engine::ui::Widget* guideBadge = nullptr;
    engine::ui::Widget* unlockEffect = nullptr;

    bool playUsable = false;
    // Refresh never sets this together with unlockable.
    bool locked = false;
    bool unlockable = false;
    bool infoShown = false;
    bool guideBadgeShown = false;

    void Build(engine::ui::Widget& parent);
    void Refresh();
    void OnClickPlayButton();
    void OnClickInfoButton();
    void OnClickUnlockable();
    void SetPlayUsable(bool usable);
};

}  // namespace Velkor
