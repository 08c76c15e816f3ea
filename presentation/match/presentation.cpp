#include "presentation/match/presentation.h"

#include "arbiter/game_arbiter.h"
#include "controls/match_controls.h"
#include "engine/io/preferences.h"
#include "engine/loop/app_local.h"
#include "engine/scene/game_object.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layer.h"
#include "match/game_manager.h"
#include "scenes/arena/arena_builder.h"
#include "screens/kit/widgets.h"
#include "screens/match/match_menu.h"
#include "screens/result/result_ui.h"
#include "view/hud/bolt_view.h"
#include "view/hud/game_ui.h"
#include "view/hud/make_game_ui.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

namespace Velkor {
namespace {

engine::AppLocal<Presentation*> current;

// While a match shows, the arrows fly the ship instead of moving the interface's focus.
class ArrowsFlyTheShip : public engine::Component {
public:
    engine::ui::UiRoot* ui = nullptr;
    void OnEnable() override {
        if (ui) ui->keyboardNavigation = false;
    }
    void OnDisable() override {
        if (ui) ui->keyboardNavigation = true;
    }
};

ArenaLayout LayoutOf(GameMode mode) {
    return ArenaLayout{ArenaGeometry::HalfLength, ArenaGeometry::HalfWidth, ArenaGeometry::WallThickness,
                       ArenaGeometry::GoalHalfWidth, ArenaGeometry::GoalDepth, mode == GameMode::TeamSoccer || mode == GameMode::Tutorial};
}

}  // namespace

Presentation* CurrentPresentation() {
    auto* slot = current.Find();
    return slot ? *slot : nullptr;
}

void SetCurrentPresentation(Presentation* presentation) {
    if (auto* slot = current.Find()) *slot = presentation;
}

GameManagerView* BuildMatchView(GameMode mode, const Presentation& p, const std::function<void(GameManagerView&)>& configure) {
    // Everything is wired while inactive and wakes together, so each part finds the others.
    auto* object = engine::GameObject::Create("MatchView");
    object->SetActive(false);
    auto* view = object->AddComponent<GameManagerView>();
    view->layout = LayoutOf(mode);
    view->screen = p.screen;
    view->font = p.labelFont;
    view->fontTexture = p.labelFontTexture;
    view->sound = p.sound;
    view->vibrate = p.vibrate;
    view->postProcessing = p.postProcessing;
    view->graphicQuality = engine::Preferences::Shared().GetInt("GraphicQuality", 2);
    view->playIntro = p.playIntro;

    if (configure) configure(*view);
    object->SetActive(true);

    // The sticks first, so the HUD's panels lie over them; then the HUD, which shows the sticks
    // only where they are the controls.
    auto* hudObject = engine::GameObject::Create("GameUI", object);
    hudObject->SetActive(false);
    auto* layer = hudObject->AddComponent<engine::ui::UiLayer>();
    hudObject->SetActive(true);
    // One who only watches has no ship to fly and no match to leave: the HUD shows the match alone.
    auto* match = GameManager::Instance();
    if (match && match->context().watched) {
        GameUI* hud = MakeGameUI(*layer, *view, mode, p.inputType, nullptr, nullptr);
        Kit::SetShown(hud->killCounter ? hud->killCounter->parent() : nullptr, false);
        Kit::SetShown(hud->cameraToggle ? hud->cameraToggle->parent() : nullptr, false);
        return view;
    }
    if (layer->ui()) {
        auto* arrows = engine::GameObject::Create("ArrowsFlyTheShip", hudObject);
        arrows->SetActive(false);
        arrows->AddComponent<ArrowsFlyTheShip>()->ui = layer->ui();
        arrows->SetActive(true);
    }
    const MatchControls controls = MakeMatchControls(*view, p.inputType, layer->widget());
    GameUI* hud = MakeGameUI(*layer, *view, mode, p.inputType, controls.controllers, controls.skillHint);
    hud->onPlayAgain = p.onPlayAgain;
    hud->onQuit = p.onQuit;
    // A match from the main menu ends on the result screens, whose continue goes back to it; one
    // started on its own keeps the HUD's summary with its play-again and quit.
    if (!p.onPlayAgain) {
        auto screens = MakeResultScreens(
            layer->widget(), hudObject,
            [view] {
                const auto allies = view->GetAllies(view->userPlayerView);
                return allies.empty() ? CharacterId::None : allies.front()->characterId;
            },
            [view] {
                const auto mode = view->currentModeSetting();
                const auto& room = view->room();
                return room ? SummariseMatch(*room, view->userUid, mode && mode->teamMode, view->teamBlueScore, view->teamRedScore)
                            : MatchSummary{};
            });
        hud->showResult = [screens, view, said = p.onResultShown](const GameResult& result, const GameRewardResult& reward,
                                                                  const UserCharacterData& before) {
            screens->Show(result, reward, before);
            if (said) said(*view);
        };
    }
    // Over the HUD and under the dialogs: the back key's menu and the knock-out's way out.
    auto* menu = MakeMatchMenu(*hudObject, layer->widget(), *view, *hud);
    menu->online = [] {
        auto* arbiter = GameArbiter::Instance();
        return arbiter && arbiter->DrawsUserSeatAhead();
    };
    menu->leaveRoom = [] {
        if (auto* arbiter = GameArbiter::Instance()) (void)arbiter->ExitGameRoom();
    };
    if (hud->boltSpawner) view->spawnBolts = [bolts = engine::Ref<BoltViewSpawner>(hud->boltSpawner)](glm::vec3 at) {
        if (bolts) bolts->Spawn(at);
    };
    return view;
}

}  // namespace Velkor
