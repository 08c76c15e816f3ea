#pragma once

#include "core/types/game_enums.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/util/event.h"

namespace Velkor {

class CharacterStage;

// The character screen's summary: name, rarity, ratings, rank and trophies of an owned pilot,
// and its select or unlock button.
class UpgradeCharacterSummary {
public:
    CharacterId characterId = CharacterId::None;
    CharacterStage* stage = nullptr;
    engine::ui::Text* characterDisplayName = nullptr;
    engine::ui::Text* rarityText = nullptr;
    engine::ui::Widget* ratings = nullptr;
    engine::ui::Widget* ownedCharacterUI = nullptr;
    engine::ui::Widget* notOwnedCharacterUI = nullptr;
    engine::ui::Text* rankText = nullptr;
    engine::ui::Text* trophyText = nullptr;
    engine::ui::Slider* trophySlider = nullptr;
    engine::ui::Button* selectButton = nullptr;
    engine::ui::Button* unlockButton = nullptr;
    engine::ui::Widget* guideBadge = nullptr;

    bool owned = false;
    bool selectShown = false, selectUsable = false, unlockShown = false;
    std::string selectText;
    float trophyProgress = 0.0f;
    bool guideBadgeShown = false;
    // Raised after an unlock, so the rest of the screen shows the pilot as owned.
    engine::Event<> OnUnlocked;

    void Build(engine::ui::Widget& panel);
    void SetCharacterId(CharacterId id);
    void RefreshPanel();
    void RefreshSelectButton();
    void OnClickSelect();
    void OnClickUnlock();

private:
    void ShowRatings();
};

}  // namespace Velkor
