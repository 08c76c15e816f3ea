/*
 * Puts playback controls over a watched match. Clicks and drags change the ReplayPlayer or the
 * view, and Refresh reads the player back on each update, so the bar shows the player's state
 * rather than one of its own. Every jump in time goes through Seek, and a jump backwards also
 * starts a short wait in Update that ends in RewatchAtItsMoment. The followed pilot is kept in the
 * player and copied to the view on each update.
 */
#include "presentation/replay/watch_bar.h"

#include "core/startup/bootstrap.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/ui_layer.h"
#include "match/game_manager.h"
#include "scenes/replay/match_moment.h"
#include "scenes/replay/replay_player.h"
#include "scenes/replay/watch_match_context.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/layered_object.h"
#include "screens/kit/widgets.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Velkor {

using namespace engine::ui;
using Kit::TopLeft;

namespace {

// Must stay in rising order, since ChangeSpeed moves by index, and x1 must stay at index 2, its
// fallback.
constexpr std::array<float, 5> kSpeeds = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
// A seek back in time builds the scene again once the bar has been still this long (real
// seconds), so dragging back does not rebuild it at every step.
constexpr double kRewatchAfter = 0.2;

// The cast to int would show the fractions as "x0", so they are spelled out; 2.0 gives "x2".
// Comparing floats exactly works here because 0.25 and 0.5 have exact binary values. Another
// fractional speed would need a line of its own.
std::string SpeedText(float speed) {
    if (speed == 0.25f) return "x0.25";
    if (speed == 0.5f) return "x0.5";
    return "x" + std::to_string(static_cast<int>(speed));
}

}  // namespace

bool IsWatchedMatch() {
    auto* match = GameManager::Instance();
    return match && match->context().watched;
}

WatchBar* AddWatchBar(GameManagerView& view, std::shared_ptr<ReplayPlayer> player) {
    // Over the HUD, under the dialogs.
    constexpr int kBarOrder = 5;
    auto* bar = AddLayeredObject<WatchBar>(&view.gameObject(), "WatchBar", kBarOrder, true);
    bar->player = std::move(player);
    bar->view = &view;
    return bar;
}

void WatchBar::Start() {
    auto* layer = gameObject().GetComponent<UiLayer>();
    if (layer && layer->widget()) Build(*layer->widget());
    Refresh();
}

void WatchBar::Build(Widget& root) {
    auto& screen = root.Add<Kit::Responsive>("watch bar", nullptr);
    screen.rect = RectTransform::Stretch();
    auto& panel = Kit::Panel(screen, "watch panel", {});
    panel.blocksPointer = true;
    timeText_ = &Kit::Label(panel, "time", "", {}, style::kLabel, true);
    timeBar_ = &panel.Add<Slider>("time bar");
    timeBar_->interactable = true;
    timeBar_->minValue = 0.0f;
    // The floor of 0.01 keeps the slider's range from being empty when the recording's length is
    // zero.
    timeBar_->maxValue = player ? std::max(0.01f, float(player->lengthSeconds())) : 1.0f;
    timeBar_->step = 5.0f;  // seconds per left or right
    timeBar_->onValueChanged.Subscribe([this](float v) { Seek(v); });
    playButton_ = &Kit::PrimaryButton(panel, "play", Glyphs::kPause, {});
    playButton_->onClick.Subscribe([this] { TogglePause(); });
    auto& slower = Kit::SecondaryButton(panel, "slower", "-", {});
    slower.onClick.Subscribe([this] { ChangeSpeed(-1); });
    speedText_ = &Kit::Label(panel, "speed", "", {}, style::kBody, true, HAlign::Center);
    auto& faster = Kit::SecondaryButton(panel, "faster", "+", {});
    faster.onClick.Subscribe([this] { ChangeSpeed(1); });
    auto& previous = Kit::SecondaryButton(panel, "previous event", Glyphs::kChevronLeft, {});
    previous.onClick.Subscribe([this] { JumpToEvent(-1); });
    auto& next = Kit::SecondaryButton(panel, "next event", Glyphs::kChevronRight, {});
    next.onClick.Subscribe([this] { JumpToEvent(1); });
    cameraButton_ = &Kit::SecondaryButton(panel, "camera", "", {});
    cameraButton_->onClick.Subscribe([this] { NextCamera(); });
    auto& back = Kit::SecondaryButton(panel, "back", "Back", {});
    back.onClick.Subscribe([this] {
        if (onBack) onBack();
        else if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene("Replays", "");
    });
    for (Widget* w : std::initializer_list<Widget*>{&slower, &faster, &previous, &next}) {
        auto* b = static_cast<Button*>(w);
        b->label().fontSize = style::kBody;
    }
    const std::array<Widget*, 6> controls = {playButton_, &slower, speedText_, &faster, &previous, &next};
    const std::array<float, 6> widths = {88, 64, 96, 64, 64, 64};
    // Copies the pointers and both arrays, as Build's locals are gone when this runs later. Each
    // control starts 12 past the end of the one before: 20, 120, 196, 304, 380 and 456, which
    // leaves x at 532. The camera button then starts at 544 on the same line, or upright at 156 on
    // a second line, which is why the panel is 80 taller there.
    screen.SetArrange([=, this, panel = &panel, back = &back](bool portrait) {
        const float m = style::kMargin;
        const float height = portrait ? 236.0f : 156.0f;
        panel->rect = Kit::Span({0, 1}, {1, 1}, {m, -(height + m), m, m});
        timeText_->rect = TopLeft(20, 18, 150, 40);
        timeBar_->rect = Kit::Span({0, 0}, {1, 0}, {180, 22, 20, -54});
        float x = 20.0f;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            controls[i]->rect = TopLeft(x, 80, widths[i], 60);
            x += widths[i] + 12.0f;
        }
        if (portrait) {
            cameraButton_->rect = TopLeft(20, 156, 400, 60);
            back->rect = TopLeft(436, 156, 200, 60);
        } else {
            cameraButton_->rect = TopLeft(x + 12.0f, 80, 320, 60);
            back->rect = {{1, 0}, {1, 0}, {1, 0}, {-20, 80}, {140, 60}};
        }
    });
}

void WatchBar::Update() {
    if (view && player) view->watchedUid = player->followedUid;
    if (pendingRewatch_ >= 0.0) {
        pendingRewatch_ += engine::time().unscaledDeltaTime;
        if (pendingRewatch_ >= kRewatchAfter) {
            pendingRewatch_ = -1.0;
            RewatchAtItsMoment();
        }
    }
    Refresh();
}

void WatchBar::Refresh() {
    if (!player) return;
    Kit::SetText(timeText_, FormatMatchMoment(player->seconds()) + " / " + FormatMatchMoment(player->lengthSeconds()));
    Kit::SetText(speedText_, SpeedText(player->speed()));
    // At the end the button shows play even if the player is not paused, because a click then
    // starts again from the beginning.
    if (playButton_) Kit::SetText(&playButton_->label(), player->paused() || player->ended() ? Glyphs::kPlay : Glyphs::kPause);
    if (timeBar_) {
        timeBar_->maxValue = std::max(0.01f, float(player->lengthSeconds()));  // a room under way grows
        timeBar_->SetValue(float(player->seconds()), false);
    }
    if (cameraButton_) Kit::SetText(&cameraButton_->label(), std::string(Glyphs::kVideo) + "  " + CameraName());
}

void WatchBar::TogglePause() {
    if (!player) return;
    if (player->ended()) {
        // This is a step back in time, so it also sets off the rewatch that Seek arranges.
        Seek(0.0);
        player->SetPaused(false);
        return;
    }
    player->SetPaused(!player->paused());
}

// A speed that is not in the table counts as x1. One step down from x1 goes to index 1, x0.5; a
// step up from x4 is clamped and stays at x4.
void WatchBar::ChangeSpeed(int steps) {
    if (!player) return;
    const auto at = std::find(kSpeeds.begin(), kSpeeds.end(), player->speed());
    const int now = at == kSpeeds.end() ? 2 : int(at - kSpeeds.begin());
    player->SetSpeed(kSpeeds[std::size_t(std::clamp(now + steps, 0, int(kSpeeds.size()) - 1))]);
}

void WatchBar::JumpToEvent(int direction) {
    if (!player) return;
    // A moment's lead-in, so the goal or kill is seen coming.
    constexpr double kLeadIn = 2.0;
    const double now = player->seconds();
    const auto& moments = player->moments();
    const ReplayMoment* target = nullptr;
    if (direction > 0) {
        for (const auto& m : moments)
            if (m.seconds - kLeadIn > now + 0.05) {
                target = &m;
                break;
            }
    } else {
        for (auto it = moments.rbegin(); it != moments.rend(); ++it)
            if (it->seconds - kLeadIn < now - 0.5) {
                target = &*it;
                break;
            }
    }
    if (target) Seek(target->seconds - kLeadIn);
}

// An empty uid means the whole arena, and the choice goes round: with two pilots it runs arena,
// first, second, arena. A followed uid that is no longer among the pilots also leads back to the
// arena.
void WatchBar::NextCamera() {
    if (!view) return;
    const auto& pilots = view->GetPlayers();
    auto it = std::find_if(pilots.begin(), pilots.end(), [&](const PlayerView* p) { return p->uid == view->watchedUid; });
    if (view->watchedUid.empty()) it = pilots.begin();
    else if (it != pilots.end()) ++it;
    view->watchedUid = it == pilots.end() ? std::string() : (*it)->uid;
    // Without this the next Update would copy the old uid from the player back over the new
    // choice.
    if (player) player->followedUid = view->watchedUid;
}

std::string WatchBar::CameraName() const {
    if (!view || view->watchedUid.empty()) return "Whole arena";
    const auto seat = view->SeatOf(view->watchedUid);
    return seat ? seat->displayName : "Whole arena";
}

// Compares with the time the player really reached, not the one asked for. Each further step back
// sets the wait to zero again, so a drag leads to a rewatch only once it rests; a step forward
// leaves a wait already begun running.
void WatchBar::Seek(double seconds) {
    if (!player) return;
    const double before = player->seconds();
    player->Seek(seconds);
    // The views handle the match's events once each, in order: back in time they start afresh.
    if (player->seconds() < before) pendingRewatch_ = 0.0;
}

}  // namespace Velkor
