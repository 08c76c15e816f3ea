#pragma once

#include "core/startup/bootstrap_initialized.h"
#include "core/types/game_enums.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "screens/upgrade/character_stats.h"
#include "screens/upgrade/character_summary.h"

#include <memory>
#include <vector>

namespace Velkor {

class CharacterStage;
class UpgradeUI;

// One pilot in the character screen's list: its portrait, and marks for locked, unlockable,
// upgradable and selected.
class CharacterListItem {
public:
    CharacterListItem(CharacterId id, UpgradeUI& screen) : characterId(id), upgradeUI(&screen) {}
    CharacterId characterId;
    UpgradeUI* upgradeUI;
    engine::ui::Button* button = nullptr;
    engine::ui::Widget* selectedImage = nullptr;
    engine::ui::Widget* lockedImage = nullptr;
    engine::ui::Widget* unlockableImage = nullptr;
    engine::ui::Widget* upgradeAvailableImage = nullptr;
    bool selected = false, locked = false, unlockable = false, upgradeAvailable = false;

    void Build(engine::ui::Widget& list);
    void Refresh();
    void SetSelected(bool on);
    void OnClickThis();
};

// The character screen ("New_Upgrade"): every pilot in a list, the chosen one on the pad with
// its summary and upgrade panel.
class UpgradeUI : public BootstrapInitialized {
public:
    static constexpr float kScrollSeconds = 0.5f;

    CharacterStage* stage = nullptr;  // set by the scene
    std::vector<std::unique_ptr<CharacterListItem>> characterList;
    CharacterListItem* selectedCharacterItem = nullptr;
    UpgradeCharacterSummary characterSummary;
    UpgradeCharacterStats characterStats;
    engine::ui::ScrollView* characterListScrollRect = nullptr;
    float scrollTarget = -1.0f;  // where the last selection scrolled the list (-1: it stayed)

    // Owned first, then by rarity; stable, so the manager's order breaks ties.
    static std::vector<CharacterId> ListOrder();
    // The extra information as a character, or the profile's selection.
    static CharacterId Preselected(const std::string& extraInfo);

    void OnBootstrapInitialized() override;
    void SetSelectedItem(CharacterListItem* item);
    void OnClickPrevCharacter();
    void OnClickNextCharacter();
    void OnClickBack();
    void RefreshList();
    int SelectedIndex() const;

private:
    void Build(engine::ui::Widget& root);
    engine::ui::Widget* listContent_ = nullptr;
};

}  // namespace Velkor
