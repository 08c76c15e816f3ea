#pragma once

#include "core/types/game_enums.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Velkor {

class CharacterStage;

// The main menu's selected pilot: the ship on the stage, its name, rarity, level and rank, the
// owned-pilot arrows (wrapping around) and the upgrade shortcut.
class SelectedCharacterUI {
public:
    CharacterStage* stage = nullptr;
    engine::ui::Text* characterNameText = nullptr;
    engine::ui::Text* pilotRarityText = nullptr;
    engine::ui::Text* characterPowerLevel = nullptr;
    engine::ui::Text* pilotRankLevel = nullptr;
    engine::ui::Button* nextPilot = nullptr;
    engine::ui::Button* prevPilot = nullptr;
    engine::ui::Button* upgradeButton = nullptr;
    engine::ui::Button* pilotsButton = nullptr;
    engine::ui::Widget* guideBadge = nullptr;

    CharacterId previewingCharacterId = CharacterId::None;
    bool arrowsUsable = false;
    bool upgradeShown = false;
    bool guideBadgeShown = false;
    float upgradeRefreshIn = -1.0f;  // seconds until the coin change is looked at

    void Build(engine::ui::Widget& panel, engine::ui::Widget& arrows);
    void Start();
    void Stop();
    void Update(float dt);
    void UpdateCharacterPreview(CharacterId id);
    void RefreshUpgradeButton();
    void OnClickCharacterNext();
    void OnClickCharacterPrev();

private:
    void Step(int by);
    std::uint64_t coinToken_ = 0;
};

}  // namespace Velkor
