/*
 * Builds a match's HUD: one game object carries the HUD components, and the Build helpers add the
 * widgets under the layer's root and store plain pointers to them in those components. Clicks and
 * toggles travel back through lambdas that hold the GameUI by reference, so it must outlive the
 * buttons. MakeGameUI keeps the object inactive while it wires the components and builds the
 * widgets, then enables the mode's panel and only then activates the object. With no root widget
 * the building is skipped and the components keep their state alone.
 */
#include "view/hud/make_game_ui.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/icons.h"
#include "engine/ui/image.h"
#include "engine/ui/style.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layer.h"
#include "rules/modes/game_mode_manager.h"
#include "view/camera/camera_toggle.h"
#include "view/hud/bolt_view.h"
#include "view/hud/game_ui.h"
#include "view/hud/intro_vs_ui.h"
#include "view/hud/last_man_standing_ui.h"
#include "view/hud/shape_icon.h"
#include "view/hud/team_score_ui.h"
#include "view/look/palette.h"
#include "view/match/game_manager_view.h"

#include <string>

namespace Velkor {
namespace {

namespace ui = engine::ui;
namespace style = engine::ui::style;
using ui::RectTransform;

constexpr float kTop = 24.0f;  // the top bar's distance from the safe area's top
// IntroVSUI::SetUp fills no more entries than are built here. Six make three rows a side when the
// teams are even, which is the height BuildIntro starts from.
constexpr int kIntroEntries = 6;

// The text fills its parent until the caller gives the returned widget a narrower rect, so a label
// left as it is sits centred or aligned across the whole parent.
ui::Text& Label(ui::Widget& parent, const char* name, std::string text, float size, bool bold, glm::vec4 color,
                ui::HAlign align = ui::HAlign::Center) {
    auto& t = parent.Add<ui::Text>(name, std::move(text));
    t.rect = RectTransform::Stretch();
    t.fontSize = size;
    t.bold = bold;
    t.style.color = color;
    t.style.hAlign = align;
    return t;
}

// The radius is set after AsPanel, so the argument stands whatever the panel style brings. Passing
// half the height gives round ends, as 28 does for a panel 56 high.
ui::Image& Panel(ui::Widget& parent, const char* name, RectTransform rect, float radius = style::kPanelRadius) {
    auto& p = parent.Add<ui::Image>(name);
    p.AsPanel();
    p.cornerRadius = radius;
    p.rect = rect;
    return p;
}

// Anchors and pivot all sit at the top middle, so y is the distance down from the parent's top
// edge and the box stays centred at any width.
RectTransform TopCentre(float y, glm::vec2 size) { return {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, size}; }

// Blue's score on the left, Red's on the right, `gap` apart in the top middle.
ui::Widget& BuildScores(ui::Widget& parent, TeamScoreUI& panel, const char* name, float gap) {
    constexpr float kPill = 96.0f;
    auto& row = parent.Add<ui::Widget>(name);
    // The row is exactly two pills and the gap wide: 2 * 96 + 16 = 208 for soccer, 2 * 96 + 136 =
    // 328 for dodge ball. The pills are pinned to its ends, which leaves the gap between them.
    row.rect = TopCentre(kTop, {2 * kPill + gap, 64});
    for (bool blue : {true, false}) {
        auto& pill = row.Add<ui::Image>(blue ? "blue" : "red");
        const Team team = blue ? Team::Blue : Team::Red;
        pill.color = Palette::TeamColor(team);
        pill.cornerRadius = style::kPanelRadius;
        pill.borderWidth = style::kPanelBorderWidth;
        pill.borderColor = Palette::TeamLight(team);
        pill.rect = RectTransform::At({blue ? 0.0f : 1.0f, 0.5f}, {0, 0}, {kPill, 64});
        // The "0" is on the widget alone. The HudText bound to it below still holds an empty
        // string until its first Set.
        auto& score = Label(pill, "score", "0", style::kHeading, true, style::kText);
        // The team's shape beside its score, so the sides read without their colours.
        if (*Palette::TeamMark(team)) {
            auto& mark = Label(pill, "mark", Palette::TeamMark(team), style::kLabel, false, style::kText);
            mark.rect = RectTransform::At({blue ? 0.0f : 1.0f, 0.5f}, {blue ? -22.0f : 22.0f, 0}, {28, 28});
        }
        (blue ? panel.teamBlueScore : panel.teamRedScore).widget = &score;
    }
    // Only the row is registered with the panel. The pills are its children and show or hide with
    // it, as does the dodge ball clock added to it later.
    panel.parts.push_back({&row, true});
    return row;
}

// The goal banners are not put in panel.parts, so HudPanel::Show leaves them alone; they are
// switched through blueGoal and redGoal.
void BuildSoccer(ui::Widget& root, TeamSoccerUI& panel) {
    BuildScores(root, panel, "soccer scores", 16);
    for (bool blue : {true, false}) {
        auto& banner = Panel(root, blue ? "blue goal" : "red goal", RectTransform::At({0.5f, 0.5f}, {0, -120}, {560, 132}));
        banner.borderColor = Palette::TeamColor(blue ? Team::Blue : Team::Red);
        banner.borderWidth = 4.0f;
        auto& title = Label(banner, "title", "Goal!", style::kBigNumber, true, Palette::TeamLight(blue ? Team::Blue : Team::Red));
        // The title and the line under it fill the banner's height exactly: 10 + 76 from the top
        // and 36 + 10 from the bottom make 132. Change one and the others have to follow.
        title.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 76}};
        auto& who = Label(banner, "team", blue ? "Blue team scores" : "Red team scores", style::kBody, false, style::kTextSecondary);
        who.rect = {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 36}};
        (blue ? panel.blueGoal : panel.redGoal) = {&banner, true};
    }
}

void BuildDodgeBall(ui::Widget& root, DodgeBallUI& panel) {
    // The time left sits between the two scores.
    auto& row = BuildScores(root, panel, "dodge ball scores", 136);
    // The clock is 120 wide in a gap of 136, so 8 stays free on each side. A wider clock needs a
    // wider gap in the call above.
    auto& clock = Panel(row, "time", RectTransform::At({0.5f, 0.5f}, {0, 0}, {120, 64}));
    auto& time = Label(clock, "remain", "0:00", style::kHeading, true, style::kText);
    time.rect = RectTransform::Stretch({4, 0, 4, 0});
    panel.remainTime.widget = &time;
    // The scores end at 24 + 64 = 88 and the cue starts at 24 + 72 = 96, 8 below them.
    auto& cue = Panel(root, "sudden death", TopCentre(kTop + 72, {240, 44}), 22);
    cue.borderColor = style::kWarning;
    Label(cue, "text", "Sudden death", style::kBody, true, style::kWarning);
    // Filling in a HudPart does not touch its widget, so the widget is switched off here to agree
    // with the false stored in the part.
    cue.active = false;  // until the trigger
    panel.suddenDeathCue = {&cue, false};
}

void BuildLastManStanding(ui::Widget& root, LastManStandingUI& panel) {
    auto& pill = Panel(root, "alive", TopCentre(kTop, {200, 88}));
    auto& label = Label(pill, "label", "Pilots left", style::kLabel, false, style::kTextSecondary);
    label.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {0, 28}};
    // Empty like alivePlayerCount.text, so the first UpdateScore that finds players sees a
    // difference, writes the count and punches it.
    auto& count = Label(pill, "count", "", style::kHeading, true, style::kText);
    count.rect = {{0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {0, 50}};
    panel.alivePlayerCount.widget = &count;
    panel.parts.push_back({&pill, true});
}

void BuildIntro(ui::Widget& root, IntroVSUI& intro) {
    // Three rows give 96 + 3 * 84 + 8 = 356. IntroVSUI::Arrange works out the height again from
    // the rows really used, so the two formulas should stay alike.
    const float height = IntroVSUI::kEntryTop + 3 * IntroVSUI::kEntryStep + 8;
    auto& panel = Panel(root, "versus", RectTransform::At({0.5f, 0.5f}, {0, 0}, {640, height}));
    auto& vs = Label(panel, "vs", "VS", style::kBigNumber, true, style::kWarning);
    vs.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 12}, {0, 72}};
    auto& blue = Label(panel, "blue", "Blue", style::kHeading, true, Palette::BlueLight, ui::HAlign::Left);
    blue.rect = {{0, 0}, {0.5f, 0}, {0, 0}, {24, 22}, {-24, 52}};
    auto& red = Label(panel, "red", "Red", style::kHeading, true, Palette::RedLight, ui::HAlign::Right);
    red.rect = {{0.5f, 0}, {1, 0}, {1, 0}, {-24, 22}, {-24, 52}};
    intro.panel = {&panel, true};
    for (int i = 0; i < kIntroEntries; ++i) {
        auto& entry = panel.Add<ui::Widget>("pilot " + std::to_string(i));
        // Only the size lasts for an entry that gets a pilot: Arrange replaces the anchors, pivot
        // and position once the team is known.
        entry.rect = RectTransform::At({0, 0}, {IntroVSUI::kEntryInset, IntroVSUI::kEntryTop}, {280, 72});
        auto& picture = entry.Add<ShapeIcon>("picture");
        picture.rect = RectTransform::At({0, 0.5f}, {0, 0}, {64, 64});
        auto& name = Label(entry, "name", "", style::kBody, true, style::kText, ui::HAlign::Left);
        name.rect = RectTransform::Stretch({76, 0, 0, 0});
        IntroVSUI::IntroVSPlayer player;
        // Entries start hidden, in the part and on the widget alike, until SetUp finds a pilot for
        // them.
        player.entry = {&entry, false};
        entry.active = false;
        player.displayName.widget = &name;
        player.nameColor = name.style.color;
        player.pilotImage = &picture;
        intro.players.push_back(player);
    }
}

void BuildTopCorners(ui::Widget& root, GameUI& hud) {
    auto& kills = Panel(root, "kill bolts", RectTransform::At({0, 0}, {style::kMargin, kTop}, {140, 56}), 28);
    auto& bolt = kills.Add<ShapeIcon>("bolt");
    bolt.layers = BoltIconLayers();
    bolt.rect = RectTransform::At({0, 0.5f}, {12, 0}, {40, 40});
    auto& count = Label(kills, "count", "0", style::kHeading, true, style::kText, ui::HAlign::Left);
    // The text starts at 60, past the bolt, which takes 12 to 52.
    count.rect = RectTransform::Stretch({60, 0, 12, 0});
    hud.killCount.widget = &count;
    hud.killCounter = &bolt;

    auto& camera = Panel(root, "camera", RectTransform::At({1, 0}, {-style::kMargin, kTop}, {140, 56}), 28);
    auto& icon = Label(camera, "icon", ui::icons::kVideo, style::kBody, false, style::kTextSecondary);
    icon.rect = RectTransform::At({0, 0.5f}, {16, 0}, {40, 40});
    auto& toggle = camera.Add<ui::Toggle>("follow", true);
    toggle.rect = RectTransform::At({1, 0.5f}, {-12, 0}, {72, 40});
    // Subscribed after the toggle is made with its value on, so that starting value does not call
    // OnToggleCamera; a later change does.
    toggle.onValueChanged.Subscribe([&hud](bool on) { hud.OnToggleCamera(on); });
    hud.cameraToggle = &toggle;
}

void BuildCentre(ui::Widget& root, GameUI& hud) {
    auto& countDown = root.Add<ui::Widget>("count down");
    countDown.rect = RectTransform::At({0.5f, 0.5f}, {0, 0}, {220, 220});
    // A radius of 110 is half of the 220 square, which makes the panel a circle.
    auto& disc = Panel(countDown, "disc", RectTransform::Stretch(), 110);
    auto& number = Label(disc, "number", "", style::kBigNumber * 1.5f, true, style::kText);
    hud.start.widget = &countDown;
    hud.readyCountDownBacking = &disc;
    hud.readyCountDownText.widget = &number;

    auto& waiting = Panel(root, "waiting", RectTransform::At({0.5f, 0.5f}, {0, 0}, {520, 320}));
    auto& title = Label(waiting, "title", "Finding pilots", style::kHeading, true, style::kText);
    title.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 28}, {-48, 52}};
    auto& found = Label(waiting, "found", "", style::kBigNumber, true, style::kText);
    found.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 96}, {-48, 88}};
    auto& cancel = waiting.Add<ui::Button>("cancel", "Cancel");
    cancel.AsSecondary();
    cancel.rect = RectTransform::At({0.5f, 1}, {0, -32}, {220, 60});
    // The flag is read at the click, not when the button is built, so the HUD can turn cancelling
    // on and off without touching this subscription.
    cancel.onClick.Subscribe([&hud] {
        if (hud.waitingPlayersButtonUsable) hud.OnClickCancelWaiting();
    });
    hud.waitingPlayers.widget = &waiting;
    hud.waitingPlayersButton = &cancel;
    hud.playersFoundText.widget = &found;

    // Both banners take the same place, 40 above the middle, so they would cover each other if
    // shown together.
    for (bool won : {true, false}) {
        auto& banner = Panel(root, won ? "win" : "game over", RectTransform::At({0.5f, 0.5f}, {0, -40}, {600, 150}));
        banner.borderColor = won ? style::kPositive : style::kDanger;
        banner.borderWidth = 4.0f;
        Label(banner, "title", won ? "Victory!" : "Game over", style::kBigNumber, true, won ? style::kPositive : style::kDanger);
        (won ? hud.win : hud.gameOver).widget = &banner;
    }
}

void BuildSummary(ui::Widget& root, GameUI& hud) {
    auto& panel = Panel(root, "summary", RectTransform::At({0.5f, 0.5f}, {0, 0}, {560, 420}));
    auto& title = Label(panel, "title", "", style::kBigNumber, true, style::kText);
    title.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 24}, {-48, 76}};
    auto& rank = Label(panel, "rank", "", style::kBody, false, style::kTextSecondary);
    rank.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 104}, {-48, 32}};
    struct Row {
        const char* name;
        const char* icon;
        const char* label;
        glm::vec4 color;
        HudText* text;
    };
    // Each row carries the address of the HudText it feeds, so the loop can bind the value widget
    // without a case per row. A new row needs its own HudText in GameUI and room in the panel.
    const Row rows[] = {{"trophies", ui::icons::kTrophy, "Trophies", style::kWarning, &hud.summaryTrophy},
                        {"stars", ui::icons::kStar, "Stars", Palette::Hex(0xFFD54A), &hud.summaryStar},
                        {"bolts", ui::icons::kBolt, "Bolts", Palette::Bolt, &hud.summaryBolt}};
    // The lines start at 148, 202 and 256. The rank above ends at 104 + 32 = 136, and the last
    // line ends at 256 + 48 = 304.
    float y = 148;
    for (const Row& r : rows) {
        auto& line = panel.Add<ui::Widget>(r.name);
        // The anchors span the panel's width, so -160 is taken off its 560: the line is 400 wide
        // and centred.
        line.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, y}, {-160, 48}};
        auto& icon = Label(line, "icon", r.icon, style::kHeading, false, r.color, ui::HAlign::Left);
        icon.rect = RectTransform::At({0, 0.5f}, {0, 0}, {56, 48});
        auto& label = Label(line, "label", r.label, style::kBody, false, style::kTextSecondary, ui::HAlign::Left);
        // Leaves 64 on the left for the icon, which is 56 wide, and 120 on the right for the
        // value. 216 remain for the label.
        label.rect = RectTransform::Stretch({64, 0, 120, 0});
        auto& value = Label(line, "value", "", style::kHeading, true, style::kText, ui::HAlign::Right);
        value.rect = RectTransform::At({1, 0.5f}, {0, 0}, {120, 48});
        r.text->widget = &value;
        y += 54;
    }
    auto& again = panel.Add<ui::Button>("play again", "Play again");
    // The two buttons are 232 wide with their positions 248 apart, which leaves 16 between them.
    again.rect = RectTransform::At({0.5f, 1}, {-124, -28}, {232, 64});
    // The callback is looked up at the click, so it may be assigned after the HUD is built; while
    // it is empty the click does nothing.
    again.onClick.Subscribe([&hud] {
        if (hud.onPlayAgain) hud.onPlayAgain();
    });
    auto& quit = panel.Add<ui::Button>("quit", "Quit");
    quit.AsSecondary();
    quit.rect = RectTransform::At({0.5f, 1}, {124, -28}, {232, 64});
    quit.onClick.Subscribe([&hud] {
        if (hud.onQuit) hud.onQuit();
    });
    hud.summary.widget = &panel;
    hud.summaryTitle.widget = &title;
    hud.summaryRank.widget = &rank;
    hud.playAgainButton = &again;
    hud.quitButton = &quit;
}

// The mode's own settings decide when they can be found. Without a manager, or without settings
// for the mode, only soccer and dodge ball count as team modes, so the tutorial is then not one
// although it gets the soccer panel.
bool IsTeamMode(GameMode mode) {
    if (auto* modes = GameModeManager::Instance())
        if (auto settings = modes->GetModeSetting(mode)) return settings->teamMode;
    return mode == GameMode::TeamSoccer || mode == GameMode::DodgeBall;
}

}  // namespace

GameUI* MakeGameUI(engine::ui::UiLayer& layer, GameManagerView& game, GameMode mode, InputType input, engine::ui::Widget* controllers,
                   engine::ui::Widget* skillHint) {
    auto* object = engine::GameObject::Create("GameUI", &layer.gameObject());
    // Kept inactive while the components are added and wired: the panels' Awake and OnEnable rely
    // on gameManager, the widgets and the parts, which are not in place yet.
    object->SetActive(false);
    auto* hud = object->AddComponent<GameUI>();
    auto* soccer = object->AddComponent<TeamSoccerUI>();
    auto* dodge = object->AddComponent<DodgeBallUI>();
    auto* lms = object->AddComponent<LastManStandingUI>();
    auto* intro = object->AddComponent<IntroVSUI>();
    auto* bolts = object->AddComponent<BoltViewSpawner>();
    hud->gameManager = soccer->gameManager = dodge->gameManager = lms->gameManager = bolts->gameManager = &game;
    hud->mode = mode;
    hud->teamMode = IsTeamMode(mode);
    hud->inputType = input;
    hud->sound = game.sound;
    hud->vibrate = game.vibrate;
    hud->teamSoccer = soccer;
    hud->dodgeBall = dodge;
    hud->lastManStanding = lms;
    hud->introVS = intro;
    hud->boltSpawner = bolts;
    bolts->gameUI = hud;
    if (game.cameraObject) hud->cameraSwitch = game.cameraObject->GetComponent<CameraToggle>();
    hud->controllers.widget = controllers;
    hud->skillHint.widget = skillHint;

    if (ui::Widget* root = layer.widget()) {
        // Drawn in this order: the dimming under everything, the bolts over everything.
        auto& dim = root->Add<ui::Image>("result dim");
        dim.rect = RectTransform::Stretch({-400, -400, -400, -400});  // past the safe area's edges
        dim.color = {0.0f, 0.0f, 0.0f, 0.45f};
        // The dimming covers the whole screen, so it must not be a pointer target.
        dim.raycastTarget = false;
        hud->result.widget = &dim;
        BuildSoccer(*root, *soccer);
        BuildDodgeBall(*root, *dodge);
        BuildLastManStanding(*root, *lms);
        BuildTopCorners(*root, *hud);
        BuildCentre(*root, *hud);
        BuildIntro(*root, *intro);
        // Last of the builders, so the summary is drawn over the scores, banners and corners where
        // they overlap.
        BuildSummary(*root, *hud);
        auto& flying = root->Add<ui::Widget>("bolts");
        flying.rect = RectTransform::Stretch();
        // This layer lies over the summary and the other buttons; if it blocked the pointer, their
        // clicks would not reach them.
        flying.blocksPointer = false;
        bolts->layer = &flying;
    }
    // Set after the builders because showing and hiding walk panel.parts, and a part pushed later
    // would miss it. The tutorial shares the soccer panel, and a mode named in none of these lines
    // has all three off.
    soccer->SetEnabled(mode == GameMode::TeamSoccer || mode == GameMode::Tutorial);
    dodge->SetEnabled(mode == GameMode::DodgeBall);
    lms->SetEnabled(mode == GameMode::LastManStanding);
    // Activated once everything is wired. LastManStandingUI::Awake, for one, asks the match view
    // for its pilots and writes to the count widget.
    object->SetActive(true);
    game.gameUI = hud;
    return hud;
}

}  // namespace Velkor
