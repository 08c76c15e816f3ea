#include "presentation/shown_game.h"

#include "presentation/match/presentation.h"
#include "presentation/menus/menu_scenes.h"
#include "presentation/replay/watch_bar.h"
#include "presentation/tutorial/tutorial_scene.h"
#include "scenes/replay/replay_player.h"
#include "scenes/replay/watch_match_context.h"
#include "screens/startup_screens.h"
#include "view/match/game_manager_view.h"

namespace Velkor {

SceneDressing ShownGameDressing() {
    SceneDressing dressing;
    dressing.startUpScreens = AttachStartUpScreens;
    dressing.menuScreen = DressMenuScene;
    dressing.matchView = [](GameMode mode) {
        auto* shown = CurrentPresentation();
        if (!shown) return;
        if (auto player = CurrentWatch(); player && IsWatchedMatch()) {
            // A replay opened at its start flies in as the match did; anywhere else it cuts in.
            const bool fromStart = player->seconds() <= 0.0;
            GameManagerView* view = BuildMatchView(mode, *shown, [fromStart](GameManagerView& v) {
                v.playIntro = fromStart && v.playIntro;
                v.quietCatchUp = !fromStart;
            });
            if (view) AddWatchBar(*view, std::move(player));
            return;
        }
        if (mode != GameMode::Tutorial) {
            BuildMatchView(mode, *shown);
            return;
        }
        // The tutorial shows its own ships as its steps come; no fly-past first.
        GameManagerView* view = BuildMatchView(mode, *shown, [](GameManagerView& v) { v.playIntro = false; });
        if (view) BuildTutorialScene(*view, *shown);
    };
    return dressing;
}

}  // namespace Velkor
