/*
 * Assembles the main menu and routes its navigation. Once the bootstrap is ready it creates a card
 * per playable mode and per crate, builds the widgets, then refreshes and starts each part. Layout
 * runs in a callback that takes the screen size and places the same widgets for portrait or
 * landscape. Starting a match goes through OnClickPlayGameMode, which latches leaving so that only
 * one scene change is asked for. The parts that subscribe to profile events are stopped again in
 * OnDestroy.
 */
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

#include <algorithm>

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

// The order matters: Build walks the mode and crate lists, so they are filled first, and the
// refreshes and starts need the widgets that Build makes.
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
    // Handed over before Start, which already shows the selected ship on the stage.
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
    // Opens the gate in Update, which does nothing until the parts have been built and started.
    started = true;
    // Only a match that could not end brings a reason along (its server went): the menu says it,
    // and offers the same mode again.
    if (auto* bootstrap = Bootstrap::Instance(); bootstrap && !bootstrap->LoadSceneExtraInfo().empty())
        if (auto* box = MessageBox::Instance()) {
            auto* modes = GameModeManager::Instance();
            const GameMode mode = modes ? modes->CurrentMode() : GameMode::None;
            std::string reason = bootstrap->LoadSceneExtraInfo();
            StartOwned(&gameObject(), [&] { return SayWhyTheMatchEnded(*box, std::move(reason), mode); });
        }
}

// The reason and mode are taken by value so that they live in the coroutine while it waits. The
// box is a reference and has to stay alive until the answer arrives.
engine::Task<void> NewMainMenuUI::SayWhyTheMatchEnded(MessageBox& box, std::string reason, GameMode mode) {
    // With no known mode the box gets the message alone; otherwise it also gets two button
    // captions.
    std::vector<std::string> args{reason};
    if (mode != GameMode::None) args = {reason, "Play again", "Menu"};
    const bool again = co_await box.Show(std::move(args));
    // The mode is tested again because the plain box may also answer true, and there would be
    // nothing to replay.
    if (again && mode != GameMode::None) OnClickPlayGameMode(mode);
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
    replaysButton = &Kit::SecondaryButton(screen, "replays", Glyphs::kVideo, {});
    replaysButton->label().fontSize = 26;
    replaysButton->onClick.Subscribe([this] { OnClickReplays(); });
    auto& arrows = screen.Add<Widget>("pilot arrows");
    auto& pilot = Kit::Panel(screen, "pilot panel", {});
    selectedCharacter.Build(pilot, arrows);
    // These buttons exist only after selectedCharacter.Build, which gives them no handler of its
    // own. Both open the same character screen.
    selectedCharacter.pilotsButton->onClick.Subscribe([this] { OnClickCharacterListButton(); });
    selectedCharacter.upgradeButton->onClick.Subscribe([this] { OnClickCharacterListButton(); });
    // Plain pointers for the layout callback; the widget tree owns the cards.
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
    // Both orientations keep the middle of the screen for the ship; the cards shrink to the room
    // the width (landscape) or the height (portrait) leaves them.
    auto arrange = [this, topBar = &topBar, road = &road, arrows = &arrows, pilot = &pilot, drag = &drag, modeCards, crateCards](glm::vec2 size) {
        const float m = style::kMargin;
        // A square window counts as landscape.
        const bool portrait = size.y > size.x;
        // Beside the coins in landscape.
        statsButton->rect = RectTransform{{1, 0}, {1, 0}, {1, 0}, {-(m + 318), 22}, {60, 60}};
        // Each step left is the 60 button plus a gap of 12. The coin chip ends 76 + 230 = 306 from
        // the bar's right edge, which puts the stats button at 318 and this one at 390.
        replaysButton->rect = RectTransform{{1, 0}, {1, 0}, {1, 0}, {-(m + 390), 22}, {60, 60}};
        if (portrait) {
            // 720 wide; from 926 high (a window of 7:9) to far taller. Below the full 1280 the
            // ship's stage gives up height first, then the crates; the cards stay tall enough for
            // their upright faces.
            const float spare = std::max(size.y - 926.0f, 0.0f);
            // Spare height goes to the stage for the first 210, to the crates for the next 50,
            // then to the mode cards for the last 10. At 926 the heights are 120, 250 and 220; at
            // 1280 spare is 354 and they reach their limits of 330, 300 and 230.
            const float stageHeight = 120.0f + std::min(spare, 210.0f);
            const float crates = 250.0f + std::clamp(spare - 210.0f, 0.0f, 50.0f);
            const float cards = 220.0f + std::clamp(spare - 260.0f, 0.0f, 10.0f);
            // Everything below is stacked from here, so a change in one height moves the rest. At
            // 926 the panel starts at 220, the modes at 432 and the crates at 664, ending at 914
            // with 12 left over.
            const float pilotY = 100.0f + stageHeight;
            const float modesY = pilotY + 200.0f + 12.0f;
            topBar->rect = TopLeft(24, 20, 672, 64);
            road->rect = TopLeft(0, 0, 330, 64);
            arrows->rect = TopLeft(24, 100.0f + stageHeight * 0.5f - 50.0f, 672, 100);
            drag->rect = TopLeft(0, 100, 720, stageHeight - 6.0f);
            pilot->rect = TopLeft(80, pilotY, 560, 200);
            // In portrait the bar is full: in the margin beside the pilot's panel.
            statsButton->rect = TopLeft(10, pilotY + 36, 60, 60);
            // The two buttons sit at x 10 to 70, clear of the pilot's panel at 80, and 36 + 60 + 8
            // = 104 puts this one under the first.
            replaysButton->rect = TopLeft(10, pilotY + 104, 60, 60);
            // Three cells of 216 at steps of 228 start at 24, 252 and 480 and end at 696, leaving
            // the same margin of 24 on the right.
            Lay(modeCards, {24, modesY}, {216, cards}, {228, 0});
            Lay(crateCards, {24, modesY + cards + 12.0f}, {216, crates}, {228, 0});
            // The stage wants a fraction of the screen, so the middle of its band is divided by
            // the height: at 1280 that is (100 + 165) / 1280, about 0.21. The arrows are centred
            // on the same line.
            if (stage) stage->viewportTarget = {0.5f, (100.0f + stageHeight * 0.5f) / size.y};
        } else {
            // 720 high and of any width: the cards keep to the sides, as wide as the room beside
            // the ship's column allows (that column narrows first, to no less than 300).
            const auto [middle, card] = Kit::LandscapeShipColumns(size.x, m);
            const auto centred = Kit::TopCentre;
            topBar->rect = Kit::Span({0, 0}, {1, 0}, {m, 20, m, -84});
            road->rect = TopLeft(0, 0, std::min(420.0f, card + 40.0f), 64);
            arrows->rect = centred(236, middle, 100);
            drag->rect = centred(96, middle, 380);
            pilot->rect = centred(476, std::min(400.0f, middle), 200);
            Lay(modeCards, {m, 100}, {card, 184}, {0, 196});
            // Mirrors the mode column from the right edge: cards of 184 at steps of 196 start at
            // 100, 296 and 492, and the third ends at 676 of the 720.
            for (std::size_t i = 0; i < crateCards.size(); ++i)
                crateCards[i]->rect = {{1, 0}, {1, 0}, {1, 0}, {-m, 100 + 196 * float(i)}, {card, 184}};
            if (stage) stage->viewportTarget = {0.5f, 0.4f};
        }
    };
    // The callback outlives Build, so it holds copies of the widget pointers rather than
    // references to locals.
    screen.SetArrangeToSize(arrange);
}

void NewMainMenuUI::Update() {
    if (!started) return;
    // Unscaled time keeps the menu's countdowns running whatever the game's time scale is.
    const float dt = engine::time().unscaledDeltaTime;
    selectedCharacter.Update(dt);
    for (auto& c : crates) c->Update();
}

void NewMainMenuUI::OnDestroy() {
    // The profile events call into these members, so they are unsubscribed before the base class
    // tears down.
    selectedCharacter.Stop();
    topRight.Stop();
    BootstrapInitialized::OnDestroy();
}

void NewMainMenuUI::OnClickPlayGameMode(GameMode mode) {
    // A second tap, on this card or another, is dropped once a match has been chosen.
    if (leaving) return;
    leaving = true;
    for (auto& b : modeButtons) b->SetPlayUsable(false);
    auto* modes = GameModeManager::Instance();
    auto* bootstrap = Bootstrap::Instance();
    if (!modes || !bootstrap) return;
    // Set before the settings are read, because CurrentModeSetting answers for the current mode.
    modes->SetCurrentMode(mode);
    auto s = modes->CurrentModeSetting();
    // A mode without a scene name of its own loads the scene named after its enum value.
    bootstrap->LoadScene(s && !s->scene.SceneName().empty() ? s->scene.SceneName() : engine::EnumToString(mode), "");
}

void NewMainMenuUI::OnClickStats() {
    PlaySfx("SFX_Click");
    if (auto* stats = StatsUI::Instance()) (void)stats->Show();
}

void NewMainMenuUI::OnClickReplays() {
    PlaySfx("SFX_Click");
    if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene("Replays", "");
}

void NewMainMenuUI::OnClickCharacterListButton() {
    if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene("New_Upgrade", "");
}

// The card stays owned by the menu. Null for a mode that has no card, such as the tutorial.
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
