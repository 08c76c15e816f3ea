#include "screens/menu/main_menu_ui.h"

#include "core/analytics/analytics.h"
#include "core/startup/bootstrap.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/ui_layer.h"
#include "rules/modes/game_mode_manager.h"
#include "screens/dialogs/message_box.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/owned_task.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"
#include "screens/menu/character_stage.h"
#include "screens/menu/drag_preview.h"
#include "screens/stats/stats_ui.h"

namespace Velkor {

using namespace engine::ui;
using Kit::TopLeft;

namespace {

// A row or column of `n` equal cells starting at `origin`.
void Lay(const std::vector<Widget*>& cells, glm::vec2 origin, glm::vec2 size, glm::vec2 step) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i]->rect = TopLeft(origin.x + step.x * float(i), origin.y + step.y * float(i), size.x, size.y);
}

}  // namespace

void NewMainMenuUI::OnBootstrapInitialized() {
    Analytics::SetCurrentScreen("screen_main");
    Analytics::LogFunnel("funnel_main");
    auto* modes = GameModeManager::Instance();
    if (modes)
        for (GameMode mode : modes->GetActiveModes())
            if (mode != GameMode::Tutorial && mode != GameMode::TestLab) modeButtons.push_back(std::make_unique<GameModeButton>(mode, *this));
    for (CrateType type : {CrateType::Tavri, CrateType::Star, CrateType::Recycler}) {
        crates.push_back(std::make_unique<CrateUI>(type));
        crates.back()->owner = &gameObject();
    }
    selectedCharacter.stage = stage;
    if (stage) stage->swapLook = CharacterStage::SwapLook::Dissolve;  // the menu's ships dissolve out and in
    topRight.owner = &gameObject();
    auto* layer = gameObject().GetComponent<UiLayer>();
    if (layer && layer->widget()) Build(*layer->widget());
    for (auto& b : modeButtons) b->Refresh();
    for (auto& c : crates) c->Refresh();
    selectedCharacter.Start();
    topRight.Start();
    trophyRoad.Refresh();
    started = true;
    // Only a match that could not end brings a reason along (its server went): the menu says it.
    if (auto* bootstrap = Bootstrap::Instance(); bootstrap && !bootstrap->LoadSceneExtraInfo().empty())
        if (auto* box = MessageBox::Instance()) {
            std::vector<std::string> args{bootstrap->LoadSceneExtraInfo()};
            StartOwned(&gameObject(), [box, &args] { return box->Show(std::move(args)); });
        }
}

void NewMainMenuUI::Build(Widget& root) {
    auto& drag = root.Add<CharacterDragPreview>("stage drag", stage);
    auto& screen = root.Add<Kit::Responsive>("main menu", nullptr);
    screen.rect = RectTransform::Stretch();
    screen.blocksPointer = true;
    auto& topBar = screen.Add<Widget>("top bar");
    auto& road = topBar.Add<Widget>("trophy road widget");
    trophyRoad.Build(road);
    topRight.Build(topBar);
    statsButton = &Kit::SecondaryButton(screen, "stats", Glyphs::kBarChart, {});
    statsButton->label().fontSize = 26;
    statsButton->onClick.Subscribe([this] { OnClickStats(); });
    auto& arrows = screen.Add<Widget>("pilot arrows");
    auto& pilot = Kit::Panel(screen, "pilot panel", {});
    selectedCharacter.Build(pilot, arrows);
    selectedCharacter.pilotsButton->onClick.Subscribe([this] { OnClickCharacterListButton(); });
    selectedCharacter.upgradeButton->onClick.Subscribe([this] { OnClickCharacterListButton(); });
    std::vector<Widget*> modeCards, crateCards;
    for (auto& b : modeButtons) {
        auto& card = screen.Add<Widget>("mode card");
        b->Build(card);
        modeCards.push_back(&card);
    }
    for (auto& c : crates) {
        auto& card = screen.Add<Widget>("crate card");
        c->Build(card);
        crateCards.push_back(&card);
    }
    // Both orientations keep the middle of the screen for the ship.
    auto arrange = [this, topBar = &topBar, road = &road, arrows = &arrows, pilot = &pilot, drag = &drag, modeCards, crateCards](bool portrait) {
        const float m = style::kMargin;
        // Beside the coins in landscape; under the trophy road widget in portrait, where the bar is full.
        statsButton->rect = portrait ? TopLeft(24, 100, 60, 60) : RectTransform{{1, 0}, {1, 0}, {1, 0}, {-(m + 318), 22}, {60, 60}};
        if (portrait) {
            topBar->rect = TopLeft(24, 20, 672, 64);
            road->rect = TopLeft(0, 0, 330, 64);
            arrows->rect = TopLeft(24, 230, 672, 100);
            drag->rect = TopLeft(0, 100, 720, 330);
            pilot->rect = TopLeft(80, 436, 560, 200);
            Lay(modeCards, {24, 652}, {216, 230}, {228, 0});
            Lay(crateCards, {24, 898}, {216, 300}, {228, 0});
            if (stage) stage->viewportTarget = {0.5f, 0.22f};
        } else {
            // Landscape screens are 720 high but of any width: columns keep to the sides.
            auto centred = [](float y, float w, float h) { return RectTransform{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, y}, {w, h}}; };
            topBar->rect = Kit::Span({0, 0}, {1, 0}, {m, 20, m, -84});
            road->rect = TopLeft(0, 0, 420, 64);
            arrows->rect = centred(236, 440, 100);
            drag->rect = centred(96, 440, 380);
            pilot->rect = centred(476, 400, 200);
            Lay(modeCards, {m, 100}, {380, 184}, {0, 196});
            for (std::size_t i = 0; i < crateCards.size(); ++i)
                crateCards[i]->rect = {{1, 0}, {1, 0}, {1, 0}, {-m, 100 + 196 * float(i)}, {380, 184}};
            if (stage) stage->viewportTarget = {0.5f, 0.4f};
        }
    };
    screen.SetArrange(arrange);
}

void NewMainMenuUI::Update() {
    if (!started) return;
    const float dt = engine::time().unscaledDeltaTime;
    selectedCharacter.Update(dt);
    for (auto& c : crates) c->Update();
}

void NewMainMenuUI::OnDestroy() {
    selectedCharacter.Stop();
    topRight.Stop();
    BootstrapInitialized::OnDestroy();
}

void NewMainMenuUI::OnClickPlayGameMode(GameMode mode) {
    if (leaving) return;
    leaving = true;
    for (auto& b : modeButtons) b->SetPlayUsable(false);
    auto* modes = GameModeManager::Instance();
    auto* bootstrap = Bootstrap::Instance();
    if (!modes || !bootstrap) return;
    modes->SetCurrentMode(mode);
    auto s = modes->CurrentModeSetting();
    bootstrap->LoadScene(s && !s->scene.SceneName().empty() ? s->scene.SceneName() : engine::EnumToString(mode), "");
}

void NewMainMenuUI::OnClickStats() {
    PlaySfx("SFX_Click");
    if (auto* stats = StatsUI::Instance()) (void)stats->Show();
}

void NewMainMenuUI::OnClickCharacterListButton() {
    if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene("New_Upgrade", "");
}

GameModeButton* NewMainMenuUI::ModeButton(GameMode mode) {
    for (auto& b : modeButtons)
        if (b->gameMode == mode) return b.get();
    return nullptr;
}

CrateUI* NewMainMenuUI::Crate(CrateType type) {
    for (auto& c : crates)
        if (c->type == type) return c.get();
    return nullptr;
}

}  // namespace Velkor
