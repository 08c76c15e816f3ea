/*
 * Runs the menu over a match: pausing, leaving, quitting, and the offer to leave or watch after a
 * knock-out. MakeMatchMenu builds the widgets and wires the buttons to the component. Open stops
 * the clock and then shows the menu, Resume undoes both, and Update closes whatever the match has
 * outrun. While a question is on screen asking_ is set, which keeps the menu and the pause in
 * place until the answer comes. Widgets, HUD and interface may be absent, so the methods test for
 * them.
 */
#include "screens/match/match_menu.h"

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/icons.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_root.h"
#include "rules/modes/game_mode_settings.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/settings_ui.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"
#include "view/hud/game_ui.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <fmt/format.h>

#include <algorithm>

namespace Velkor {

namespace {

using namespace engine::ui;

// Ranks count from 0, so rank 0 is "1st" and rank 21 is "22nd". The teens are tested first because
// they break the last-digit rule: rank 10 is "11th", not "11st".
std::string Place(int rank) {
    const int n = rank + 1;
    const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "th" : n % 10 == 1 ? "st"
                                                               : n % 10 == 2   ? "nd"
                                                               : n % 10 == 3   ? "rd"
                                                                               : "th";
    return std::to_string(n) + suffix;
}

bool IsResultState(GameState s) { return s == GameState::Win || s == GameState::Defeat || s == GameState::Draw; }

}  // namespace

std::string MatchMenu::LeaveQuestion(int rank, bool team) {
    // A team has no single place to name, and a negative rank means there is none to show.
    if (team || rank < 0) return "Leave the match?\nIt counts as a defeat for you.";
    return fmt::format("Leave the match?\nIt counts as a defeat: you place {0}.", Place(rank));
}

bool MatchMenu::MatchUnderWay() const {
    // The tutorial keeps its own flow; a result already given is no longer the person's to leave.
    if (!game || game->leftMatch() || game->gameResult() || game->currentMode() == GameMode::Tutorial) return false;
    const GameState s = game->gameState();
    // The comparison relies on the order of the states: everything from Ready on counts as under
    // way, except the results and the two markers ruled out by name.
    return s >= GameState::Ready && !IsResultState(s) && s != GameState::None && s != GameState::Max;
}

bool MatchMenu::MenuOpens() const {
    // Setting ownWayOut_.take replaces the match's rules for opening the menu. Its optional open
    // test then decides, and without one the menu opens as long as the match has not been left.
    if (!ownWayOut_.take) return MatchUnderWay();
    return game && !game->leftMatch() && (!ownWayOut_.open || ownWayOut_.open());
}

void MatchMenu::SetOwnWayOut(OwnWayOut way) {
    ownWayOut_ = std::move(way);
    if (leaveButton) leaveButton->label().SetText(ownWayOut_.label);
    // Taking each widget out and adding it back makes it the last child, above siblings added
    // since. This relies on the parent being read before the widget is detached, an order C++17
    // guarantees.
    for (Widget* w : {menu.widget, knockedOut.widget})
        if (w && w->parent()) w->parent()->AddChild(w->Detach());
}

void MatchMenu::Pause(bool on) {
    // A repeated call must change nothing: a second pause would store the stopped clock as the
    // speed to return to. An online match is not paused, since the others play on, but the menu
    // still opens over it.
    if (on == paused_ || (on && Online())) return;
    // The match's own slow motion is kept and given back on resuming.
    if (on) {
        timeScaleBefore_ = engine::time().timeScale;
        engine::time().timeScale = 0.0f;
    } else {
        engine::time().timeScale = timeScaleBefore_;
    }
    paused_ = on;
}

void MatchMenu::ShowMenu(bool on) {
    if (on == menu.shown) return;
    menu.SetActive(on);
    // The HUD behind is out of reach while the menu is up, for the pointer and the focus alike.
    if (menu.widget && menu.widget->parent()) {
        if (on) {
            blocked_.clear();
            // Only siblings that can be used right now are switched off and remembered, so one
            // that was already disabled for its own reasons stays disabled afterwards.
            for (const auto& sibling : menu.widget->parent()->children())
                if (sibling.get() != menu.widget && sibling->interactable) {
                    sibling->interactable = false;
                    blocked_.push_back(sibling.get());
                }
        } else {
            // The remembered pointers are only compared with the present children, not followed,
            // so a sibling removed while the menu was up does no harm.
            for (const auto& sibling : menu.widget->parent()->children())
                if (std::find(blocked_.begin(), blocked_.end(), sibling.get()) != blocked_.end()) sibling->interactable = true;
            blocked_.clear();
        }
    }
    if (!ui) return;
    // The arrows fly the ship in a match; in the menu they move between its buttons.
    if (on) {
        // The setting is kept as found, because the menu may open where keyboard navigation was
        // already on.
        navigationBefore_ = ui->keyboardNavigation;
        ui->keyboardNavigation = true;
        // Only a key or a button opens it: the focus shows at once.
        if (resumeButton) ui->SetFocus(resumeButton, true);
    } else {
        ui->keyboardNavigation = navigationBefore_;
        ui->SetFocus(nullptr, false);
    }
}

void MatchMenu::Open() {
    if (!MenuOpens() || menu.shown) return;
    Pause(true);
    ShowMenu(true);
}

void MatchMenu::Resume() {
    // The question lies over the menu; resuming now would start the match again behind it.
    if (asking_) return;
    ShowMenu(false);
    Pause(false);
}

void MatchMenu::Leave() {
    if (!game) return;
    // Online the seat stays in the room, flown by a computer player as a dropped seat is.
    if (Online() && leaveRoom) leaveRoom();
    game->LeaveMatch();
    // The menu and the pause are undone directly instead of through Resume, which would refuse
    // while a question is open.
    ShowMenu(false);
    Pause(false);
}

engine::Task<void> MatchMenu::OnClickLeave() {
    if (ownWayOut_.take) {
        if (asking_ || !MenuOpens()) co_return;
        // The menu is closed and the clock restored before control passes to the caller's own way
        // out.
        Resume();
        ownWayOut_.take();
        co_return;
    }
    auto* box = MessageBox::Instance();
    if (!MatchUnderWay() || asking_ || !game) co_return;
    // With no message box there is nobody to ask, so the click itself counts as the answer.
    if (!box) {
        Leave();
        if (hud) hud->OnClickExit();
        co_return;
    }
    const auto settings = game->currentModeSetting();
    // Set before the wait, so a second click, the back key or Update cannot act on the menu while
    // the question is open.
    asking_ = true;
    // The focus starts on the refusing button, so a hasty key press does not give up the match.
    box->focusCancelNext = true;
    // The component may be destroyed during the wait. This reference then tests false, and no
    // member may be touched before that check.
    const engine::Ref<MatchMenu> self(this);
    bool yes = false;
    std::vector<std::string> question{LeaveQuestion(game->DefeatRank(), settings && settings->teamMode), "Leave", "Stay"};
    try {
        yes = co_await box->Show(std::move(question));
    } catch (const std::exception& e) {
        // A question that fails leaves the answer at no, so the person stays in the match.
        engine::Log::Error(std::string("[MatchMenu:OnClickLeave] ") + e.what());
    }
    if (!self) co_return;
    asking_ = false;
    // The match may have ended while the question was up, in which case a yes has nothing left to
    // leave. The menu stays for now, and Update closes it once it may no longer be open.
    if (!yes || !MatchUnderWay()) {
        if (ui && leaveButton) ui->SetFocus(leaveButton, ui->focusVisible());
        co_return;
    }
    Leave();
    // Comes after Leave, so the HUD's exit runs with the match already left and the clock
    // restored.
    if (hud) hud->OnClickExit();
}

void MatchMenu::OnClickQuit() {
    auto* box = MessageBox::Instance();
    if (!box || asking_) return;
    asking_ = true;
    box->focusCancelNext = true;
    // Read here only for the wording; the state is asked again once the answer arrives.
    const bool underWay = MatchUnderWay();
    auto answer = box->Show({underWay ? "Quit Velkor?\nLeaving the match counts as a defeat." : "Quit Velkor?", "Yes", "No"});
    // The callback runs later, so it holds the task itself to read the answer and a reference that
    // shows whether the menu still exists. A failed question counts as no, and if the menu is gone
    // even a yes does nothing.
    answer.OnCompleted([answer, self = engine::Ref<MatchMenu>(this)] {
        const bool yes = !answer.IsFaulted() && answer.Result();
        if (answer.IsFaulted()) (void)answer.Error();
        if (!self) return;
        self->asking_ = false;
        if (!yes) {
            if (self->ui && self->quitButton) self->ui->SetFocus(self->quitButton, self->ui->focusVisible());
            return;
        }
        // A match still running is left first, so it is counted as a defeat before the program
        // ends.
        if (self->MatchUnderWay()) self->Leave();
        // A quit action set on this menu takes the place of the program's own hook.
        if (self->quitGame) self->quitGame();
        else if (Hooks().quit) Hooks().quit();
    });
}

void MatchMenu::LeaveAfterKnockOut() {
    knockedOut.SetActive(false);
    // Once the result screen is up the way out belongs to it, and leaving here as well would exit
    // twice.
    if (hud && !hud->resultScreenShown) hud->OnClickExit();
}

void MatchMenu::Watch() {
    // The offer is only hidden: knockOutOffered_ stays set, so Update does not bring it back,
    // while the back key still can.
    knockedOut.SetActive(false);
    // Nothing between the person and the fight: the banner and the dimming go.
    if (hud) {
        hud->HideBanners();
        hud->result.SetActive(false);
    }
    if (ui) ui->SetFocus(nullptr, false);
}

void MatchMenu::HandleEscapeKey(EscapeKeyEvent& event) {
    // The cases go from the topmost layer down: an open menu closes, else a menu that may open
    // does, else the knock-out panel toggles. Take is called only when a case applies, so an
    // unused key stays free for others, and a key already taken does nothing here.
    if (menu.shown) {
        if (event.Take()) Resume();
        return;
    }
    if (MenuOpens()) {
        if (event.Take()) Open();
        return;
    }
    // Knocked out and watching: the back key offers the way out again.
    if (knockOutOffered_ && hud && !hud->resultScreenShown && event.Take()) {
        knockedOut.SetActive(!knockedOut.shown);
        if (knockedOut.shown && ui && knockedOutLeaveButton) ui->SetFocus(knockedOutLeaveButton, ui->focusVisible());
    }
}

void MatchMenu::Update() {
    // The button follows the same rule as the back key, so it is never on offer when Open would
    // refuse.
    if (pauseButton) pauseButton->active = MenuOpens() && !menu.shown;
    // The match ended while the person watched: the result screen has it now.
    if (knockedOut.shown && hud && hud->resultScreenShown) knockedOut.SetActive(false);
    // The match ended (or was left) with the menu up: it goes, and the clock runs again.
    if (menu.shown && !MenuOpens() && !asking_) Resume();
    // The offer is made once; after that this line ends every update early.
    if (knockOutOffered_ || !game || !hud || game->leftMatch()) return;
    const auto& result = game->gameResult();
    // Only in last man standing does a loser's result arrive while others still fight; the other
    // modes go straight on to the result.
    if (!result || result->win() || game->currentMode() != GameMode::LastManStanding || hud->resultScreenShown) return;
    // With one player or none left the fight is over, and there is nothing to watch.
    if (game->AlivePlayers().size() <= 1) return;
    knockOutOffered_ = true;
    knockedOutText.Set(fmt::format("Knocked out: you place {0}.\nLeave for your result, or watch the rest.", Place(result->rank)));
    knockedOut.SetActive(true);
    if (ui && knockedOutLeaveButton) {
        navigationBefore_ = ui->keyboardNavigation;
        ui->keyboardNavigation = true;
        ui->SetFocus(knockedOutLeaveButton, ui->focusVisible());
    }
}

void MatchMenu::OnDestroy() {
    // The clock is restored only if it still stands at 0, so a speed set by other code in the
    // meantime is kept. Without this, destroying the menu while paused would leave the whole
    // program stopped.
    if (paused_ && engine::time().timeScale == 0.0f) engine::time().timeScale = timeScaleBefore_;
    paused_ = false;
}

MatchMenu* MakeMatchMenu(engine::GameObject& owner, Widget* layer, GameManagerView& game, GameUI& hud) {
    auto* object = engine::GameObject::Create("MatchMenu", &owner);
    auto* menu = object->AddComponent<MatchMenu>();
    menu->game = &game;
    menu->hud = &hud;
    // Without a layer the component works with no widgets, and its methods still follow the match.
    if (!layer) return menu;
    menu->ui = layer->ui();

    auto& dim = layer->Add<Image>("match menu");
    dim.rect = RectTransform::Stretch({-400, -400, -400, -400});
    dim.color = {0.02f, 0.04f, 0.08f, 0.6f};
    auto& panel = Kit::Panel(dim, "panel", RectTransform::At({0.5f, 0.5f}, {0, 0}, {440, 468}));
    Kit::Label(panel, "title", "Paused", Kit::TopLeft(40, 28, 360, 52), style::kHeading, true, HAlign::Center);
    struct Entry {
        const char* name;
        const char* label;
        // Points at the menu's own member, so the loop below can store each button where the other
        // methods look for it.
        Button** slot;
        std::function<void()> click;
    };
    const Entry entries[] = {{"resume", "Resume", &menu->resumeButton, [menu] { menu->Resume(); }},
                             {"settings", "Settings", &menu->settingsButton,
                              [menu] {
                                  // A settings action set on the menu replaces the shared dialog.
                                  if (menu->openSettings) return menu->openSettings();
                                  auto* settings = SettingsUI::Instance();
                                  if (!settings) return;
                                  // Closed, the focus comes back to the menu, not to the HUD.
                                  auto shown = settings->Show();
                                  // The settings may close after the match is gone, so the
                                  // callback holds a reference it can test instead of the bare
                                  // pointer.
                                  shown.OnCompleted([shown, self = engine::Ref<MatchMenu>(menu)] {
                                      if (shown.IsFaulted()) (void)shown.Error();
                                      // The focus is given back only if the menu is still open;
                                      // otherwise it would land on a hidden button.
                                      if (self && self->open() && self->ui && self->settingsButton)
                                          self->ui->SetFocus(self->settingsButton, self->ui->focusVisible());
                                  });
                              }},
                             {"leave", "Leave match", &menu->leaveButton, [menu] { (void)menu->OnClickLeave(); }},
                             {"quit", "Quit game", &menu->quitButton, [menu] { menu->OnClickQuit(); }}};
    // Rows of 64 with 20 between start at 104, 188, 272 and 356. The last ends at 420, which
    // leaves 48 of the panel's 468 below it.
    float y = 104;
    for (const Entry& e : entries) {
        const auto rect = Kit::TopLeft(60, y, 320, 64);
        auto& b = e.slot == &menu->resumeButton ? Kit::PrimaryButton(panel, e.name, e.label, rect)
                                                : Kit::SecondaryButton(panel, e.name, e.label, rect);
        b.onClick.Subscribe(e.click);
        *e.slot = &b;
        y += 84;
    }
    dim.active = false;
    menu->menu.widget = &dim;

    // Left of the camera toggle in the top bar where the scores leave it room (the widest, with the
    // time between them, reach 164 past the middle), else just under the toggle.
    auto& pauseRow = layer->Add<Kit::Responsive>("pause row", nullptr);
    pauseRow.rect = RectTransform::Stretch();
    auto& pause = Kit::SecondaryButton(pauseRow, "pause", icons::kPause, RectTransform::At({1, 0}, {-style::kMargin - 156, 24}, {56, 56}));
    // Capturing the button by reference is sound because it is a child of the row that holds this
    // callback.
    pauseRow.SetArrangeToSize([&pause](glm::vec2 size) {
        constexpr float kScoresHalf = 164, kGap = 16, kBarTop = 24, kBarRow = 56, kCamera = 140, kSide = 56;
        // The scores and a gap take 180 to the right of the middle; the pause button, camera
        // toggle and two gaps take 228 plus the margin minus one gap, that is 212, from the right
        // edge. The button therefore fits the bar from a width of 784 plus twice the margin; below
        // that it moves to 96 from the top.
        const bool inBar = size.x * 0.5f + kScoresHalf + kGap <= size.x - style::kMargin - kCamera - kGap - kSide;
        pause.rect = inBar ? RectTransform::At({1, 0}, {-style::kMargin - kCamera - kGap, kBarTop}, {kSide, kSide})
                           : RectTransform::At({1, 0}, {-style::kMargin, kBarTop + kBarRow + kGap}, {kSide, kSide});
    });
    pause.onClick.Subscribe([menu] { menu->Open(); });
    pause.active = false;
    menu->pauseButton = &pause;

    auto& out = Kit::Panel(*layer, "knocked out", RectTransform::At({0.5f, 1.0f}, {0, -40}, {640, 200}));
    auto& text = Kit::Label(out, "text", "", Kit::TopLeft(32, 20, 576, 84), style::kBody, false, HAlign::Center);
    text.style.wrap = true;
    menu->knockedOutText.widget = &text;
    // Two buttons of 240 with 32 between them leave 64 on each side of the 640 wide panel.
    auto& leave = Kit::PrimaryButton(out, "leave", "Leave", Kit::TopLeft(64, 116, 240, 64));
    leave.onClick.Subscribe([menu] { menu->LeaveAfterKnockOut(); });
    auto& watch = Kit::SecondaryButton(out, "watch", "Watch", Kit::TopLeft(336, 116, 240, 64));
    watch.onClick.Subscribe([menu] { menu->Watch(); });
    menu->knockedOutLeaveButton = &leave;
    menu->watchButton = &watch;
    // Hidden until Update makes the offer.
    out.active = false;
    menu->knockedOut.widget = &out;
    return menu;
}

}  // namespace Velkor
