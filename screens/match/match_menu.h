#pragma once

#include "engine/task/task.h"
#include "screens/dialogs/escape_key.h"
#include "view/hud/hud_part.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class UiRoot;
class Widget;
}  // namespace engine::ui

namespace Velkor {

class GameManagerView;
class GameUI;

// The menu the back key (or a controller's Start) opens in a match: Resume, Settings, Leave match,
// Quit game. Offline it pauses the match, simulation and timers alike; online the room runs on
// elsewhere, so it does not. Leaving is a defeat at the seat's rank, said before it happens, and
// ends on the result screen. A person knocked out of a free-for-all is offered Leave and Watch.
class MatchMenu : public EscapeKeyHandlerBase {
public:
    GameManagerView* game = nullptr;
    GameUI* hud = nullptr;
    engine::ui::UiRoot* ui = nullptr;  // whose keyboard navigation the open menu needs
    // Whether the room runs elsewhere (online): then the match is not paused, and leaving gives the
    // seat up to the room. Asked when needed, as the arbiter comes with the match; none: offline.
    std::function<bool()> online;
    // Gives the seat up (online: a computer player takes it over); none offline.
    std::function<void()> leaveRoom;
    std::function<void()> openSettings;
    std::function<void()> quitGame;

    HudPart menu;        // the four buttons
    HudPart knockedOut;  // Leave and Watch, once the person is out and others still fly
    HudText knockedOutText;
    engine::ui::Button* pauseButton = nullptr;  // the menu for the pointer and touch, in the top bar
    engine::ui::Button* resumeButton = nullptr;
    engine::ui::Button* settingsButton = nullptr;
    engine::ui::Button* leaveButton = nullptr;
    engine::ui::Button* quitButton = nullptr;
    engine::ui::Button* knockedOutLeaveButton = nullptr;
    engine::ui::Button* watchButton = nullptr;

    // A match with its own way out (the tutorial): the menu's leave takes it, with no defeat and
    // no question, and the menu opens while `open` says so.
    struct OwnWayOut {
        std::string label;
        std::function<bool()> open;
        std::function<void()> take;
    };
    // Also lifts the menu over what the match's scene laid on the HUD after it.
    void SetOwnWayOut(OwnWayOut way);

    bool open() const { return menu.shown; }
    bool paused() const { return paused_; }

    void Open();
    void Resume();
    // Asks first; on yes the defeat is applied and the result screen shows.
    engine::Task<void> OnClickLeave();
    void OnClickQuit();
    // From the knock-out panel: to the result screen now, or keep watching.
    void LeaveAfterKnockOut();
    void Watch();

    void HandleEscapeKey(EscapeKeyEvent& event) override;
    void Update() override;
    void OnDestroy() override;

    // "Leave the match? It counts as a defeat ..." for the rank a defeat now gives.
    static std::string LeaveQuestion(int rank, bool team);

private:
    void Pause(bool on);
    void Leave();
    void ShowMenu(bool on);
    bool MatchUnderWay() const;
    bool MenuOpens() const;
    bool Online() const { return online && online(); }

    OwnWayOut ownWayOut_;
    bool paused_ = false;
    float timeScaleBefore_ = 1.0f;
    bool knockOutOffered_ = false;
    bool asking_ = false;
    bool navigationBefore_ = false;
    std::vector<engine::ui::Widget*> blocked_;
};

// Builds the menu and the knock-out panel into `layer` (none: the same component, no widgets).
MatchMenu* MakeMatchMenu(engine::GameObject& owner, engine::ui::Widget* layer, GameManagerView& game, GameUI& hud);

}  // namespace Velkor
