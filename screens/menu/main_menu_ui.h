#pragma once

#include "core/startup/bootstrap_initialized.h"
#include "core/types/game_enums.h"
#include "engine/task/task.h"
#include "screens/menu/crate_ui.h"
#include "screens/menu/game_mode_button.h"
#include "screens/menu/main_menu_trophy_road.h"
#include "screens/menu/selected_character_ui.h"
#include "screens/menu/top_right_ui.h"

#include <memory>
#include <string>
#include <vector>

namespace Velkor {

class CharacterStage;
class MessageBox;

// The main menu ("NewMainMenu"): a play card per mode, the selected pilot on its stage, coins,
// crates and the trophy-road widget, laid out for portrait and landscape alike.
class NewMainMenuUI : public BootstrapInitialized {
public:
    CharacterStage* stage = nullptr;  // set by the scene
    std::vector<std::unique_ptr<GameModeButton>> modeButtons;
    std::vector<std::unique_ptr<CrateUI>> crates;
    SelectedCharacterUI selectedCharacter;
    TopRightUI topRight;
    MainMenuTrophyRoad trophyRoad;
    engine::ui::Button* statsButton = nullptr;    // opens the stats page
    engine::ui::Button* replaysButton = nullptr;  // opens the list of replays
    bool started = false;
    bool leaving = false;  // a play button was tapped: the match scene is on its way

    void OnBootstrapInitialized() override;
    void Update() override;
    void OnDestroy() override;

    void OnClickPlayGameMode(GameMode mode);
    // A match that could not end came back with `reason`: said, with `mode` offered again.
    engine::Task<void> SayWhyTheMatchEnded(MessageBox& box, std::string reason, GameMode mode);
    void OnClickCharacterListButton();
    void OnClickStats();
    void OnClickReplays();
    GameModeButton* ModeButton(GameMode mode);
    CrateUI* Crate(CrateType type);

private:
    void Build(engine::ui::Widget& root);
};

}  // namespace Velkor
