#pragma once

#include "core/types/game_enums.h"
#include "engine/object/object.h"
#include "engine/task/task.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/util/event.h"

#include <string>

namespace Velkor {

// The character screen's upgrade panel: level, speed and power with the next level's gain, the
// skill, the cards held against those needed, and the upgrade button with its coin fee.
class UpgradeCharacterStats {
public:
    CharacterId characterId = CharacterId::None;
    engine::Object* owner = nullptr;
    engine::ui::Text* shipLevelText = nullptr;
    engine::ui::Text* speedText = nullptr;
    engine::ui::Text* powerText = nullptr;
    engine::ui::Text* skillText = nullptr;
    engine::ui::Widget* skillIcon = nullptr;
    engine::ui::Text* cardText = nullptr;
    engine::ui::Slider* cardSlider = nullptr;
    engine::ui::Button* upgradeButton = nullptr;
    engine::ui::Widget* guideBadge = nullptr;
    engine::Event<> OnUpgraded;

    std::string level, speed, power, cards, fee;
    float cardProgress = 0.0f;
    bool upgradeUsable = false;
    bool feeRed = false;
    bool offersAdvert = false;  // coins short, cards enough, an advert ready: the button asks for one
    bool maxLevel = false;
    bool guideBadgeShown = false;

    void Build(engine::ui::Widget& panel);
    void SetCharacterId(CharacterId id);
    void Refresh();
    bool CanUpgrade() const;
    engine::Task<void> OnClickUpgrade();
};

}  // namespace Velkor
