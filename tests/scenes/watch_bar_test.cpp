// A replay watched in a shown game: the bar's buttons work its clock and camera, a seek back in
// time builds the scene again at that moment, and watching earns the watcher nothing.
#include "presentation/replay/watch_bar.h"

#include "arbiter/game_arbiter.h"
#include "core/util/application_info.h"
#include "engine/audio/sound_content.h"
#include "engine/audio/sound_player.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_layer.h"
#include "profile/user/user_manager.h"
#include "scenes/replay/replay_player.h"
#include "scenes/replay/watch_match_context.h"
#include "tests/replay/taped_match.h"
#include "tests/support/play_fixture.h"
#include "tests/support/ui_find.h"
#include "view/player/player_view.h"

#include <gtest/gtest.h>

namespace Velkor {
namespace {

using velkor::testing::TempDir;

// Tapes a seeded TeamSoccer match, reads it back and opens it at 30 seconds in a second game. The
// two games have separate directories, so whatever turns up under the watcher's was written by
// watching. By the time a test body starts, the scene has caught up with the replay and the bar is
// on screen and still.
class WatchBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto file = velkor::testing::TapeMatch(played.path(), GameMode::TeamSoccer, 7, {}).replay;
        ASSERT_FALSE(file.empty());
        std::string why;
        auto replay = ReplayFile::Read(file, ApplicationVersion(), why);
        ASSERT_TRUE(replay) << why;
        player = std::make_shared<ReplayPlayer>(std::make_shared<const Replay>(std::move(*replay)));
        // The next-event test needs a moment to jump to, so a tape without one stops the set-up
        // here.
        ASSERT_FALSE(player->moments().empty()) << "a soccer match has goals";
        fixture = std::make_unique<velkor::testing::PlayFixture>(GameMode::None, 7, false, watcher.path());
        ASSERT_TRUE(fixture->started());
        auto scope = fixture->Scope();
        // Taken before watching begins, as the value the last test compares with.
        trophies = UserManager::Instance()->CurrentCharacter()->trophy;
        std::string error;
        ASSERT_TRUE(engine::LoadSoundContent(sound, error)) << error;
        // The recording player goes in before watching begins, so the clips of the very first
        // frames are in its list as well.
        fixture->session().screen().presentation().sound = &sound;
        // The seek comes before the scene is built, so the views meet thirty seconds of past
        // events at once instead of living through them.
        player->Seek(30.0);
        BeginWatching(fixture->runtime(), player);
        // The frame that catches up on the match's first half minute of events.
        std::size_t heardBefore = 0;
        ASSERT_TRUE(fixture->RunUntil(
            [this, &heardBefore] {
                // While no event has been handled, each round notes how many clips have played.
                // The round that finds the index moved leaves that note alone, so it still holds
                // the count from just before the catch-up.
                auto* view = GameManagerView::Instance();
                if (view && view->nextGameEventIndex > 0) return true;
                heardBefore = sound.played.size();
                return false;
            },
            600));
        caughtUpOn = fixture->view()->nextGameEventIndex;
        // Keeps only the clips added since that note: with 3 noted and 5 played by now, the last
        // two are kept.
        heardCatchingUp.assign(sound.played.begin() + std::ptrdiff_t(heardBefore), sound.played.end());
        ASSERT_TRUE(fixture->RunUntil([this] { return engine::GameObject::Find("WatchBar") && Button("play"); }, 600));
        for (int i = 0; i < 30; ++i) fixture->Frame();  // the bar eased in
    }
    // Looks the widget up afresh on each call, because a seek back replaces the scene and a
    // pointer kept from before it would be stale. Gives null while the bar, its layer or its
    // widget is absent, or while no widget of that name is showing, which lets the set-up poll
    // with it.
    const engine::ui::Widget* Button(const std::string& name) {
        auto scope = fixture->Scope();
        auto* bar = engine::GameObject::Find("WatchBar");
        auto* layer = bar ? bar->GetComponent<engine::ui::UiLayer>() : nullptr;
        return layer && layer->widget() ? velkor::testing::Showing(*layer->widget(), name) : nullptr;
    }
    WatchBar* Bar() {
        auto scope = fixture->Scope();
        auto* bar = engine::GameObject::Find("WatchBar");
        return bar ? bar->GetComponent<WatchBar>() : nullptr;
    }

    TempDir played, watcher;
    std::shared_ptr<ReplayPlayer> player;
    std::unique_ptr<velkor::testing::PlayFixture> fixture;
    engine::NullSoundPlayer sound;
    std::size_t caughtUpOn = 0;
    std::vector<std::string> heardCatchingUp;  // the clips of the frame that caught up
    int trophies = 0;
};

TEST_F(WatchBarTest, ItsButtonsPauseChangeTheSpeedWithinItsRangeAndTurnTheCamera) {
    fixture->Click(Button("play"));
    EXPECT_TRUE(player->paused());
    const double pausedAt = player->seconds();
    for (int i = 0; i < 10; ++i) fixture->Frame();
    // Exact equality is meant: a paused clock must not creep by even a fraction of a frame.
    EXPECT_EQ(player->seconds(), pausedAt);
    fixture->Click(Button("play"));
    EXPECT_FALSE(player->paused());
    // The presses are enough to reach either end of the range, and the speed must then sit exactly
    // on the limit.
    for (int i = 0; i < 4; ++i) fixture->Click(Button("faster"));
    EXPECT_EQ(player->speed(), ReplayPlayer::kMaxSpeed);
    for (int i = 0; i < 6; ++i) fixture->Click(Button("slower"));
    EXPECT_EQ(player->speed(), ReplayPlayer::kMinSpeed);
    // The whole arena, then each pilot in seat order, then the whole arena again.
    EXPECT_EQ(Bar()->CameraName(), "Whole arena");
    const auto room = player->shown();  // the record of now: later frames show others
    // With n seats the camera comes round in n + 1 presses: one for each pilot and a last one back
    // to the arena.
    for (const auto& seat : room->players) {
        fixture->Click(Button("camera"));
        EXPECT_EQ(Bar()->CameraName(), seat->displayName);
        EXPECT_EQ(fixture->view()->CameraSubject()->uid, seat->uid);
    }
    fixture->Click(Button("camera"));
    EXPECT_EQ(Bar()->CameraName(), "Whole arena");
}

TEST_F(WatchBarTest, OpenedPartWayItCatchesUpOnWhatHappenedBeforeInSilence) {
    // Makes the silence below mean something: with few events caught up on, there would have been
    // little to hear anyway.
    EXPECT_GT(caughtUpOn, 10u) << "half a minute of a match is many events";
    // The ball hit the walls many times by then: none of those is heard (a ship's state of the
    // moment may be).
    EXPECT_EQ(std::count(heardCatchingUp.begin(), heardCatchingUp.end(), "SFX_wallHit"), 0);
    // And the match is heard again from then on.
    const std::size_t before = sound.played.size();
    ASSERT_TRUE(fixture->RunUntil([&] { return sound.played.size() > before; }, 3000));
}

TEST_F(WatchBarTest, TheKeysAndAControllersPadWorkItAsThePointerDoes) {
    const auto focus = [&](const std::string& name) {
        auto scope = fixture->Scope();
        auto* layer = engine::GameObject::Find("WatchBar")->GetComponent<engine::ui::UiLayer>();
        // The search hands back a const widget while the focus needs a mutable one, hence the
        // cast.
        layer->ui()->SetFocus(const_cast<engine::ui::Widget*>(Button(name)));
    };
    // Sends the press and its release in separate frames. The release is a copy of the press with
    // only the type changed, so it names the same key, or the same pad and button.
    const auto press = [&](engine::InputEvent down) {
        engine::InputEvent up = down;
        up.type = down.type == engine::InputEvent::Type::KeyDown ? engine::InputEvent::Type::KeyUp : engine::InputEvent::Type::PadButtonUp;
        fixture->Frame({down});
        fixture->Frame({up});
    };
    engine::InputEvent enter;
    enter.type = engine::InputEvent::Type::KeyDown;
    enter.key = engine::Key::Enter;
    focus("play");
    press(enter);
    EXPECT_TRUE(player->paused()) << "Enter on the play button pauses";
    engine::InputEvent right;
    right.type = engine::InputEvent::Type::PadButtonDown;
    right.pad = 0;
    right.padButton = engine::PadButton::DpadRight;
    focus("time bar");
    const double before = player->seconds();
    press(right);
    // Enter has left the replay paused, so the clock adds nothing of its own and the whole five
    // seconds come from the pad's step.
    EXPECT_NEAR(player->seconds(), before + 5.0, 0.05) << "the pad steps the time bar on";
    engine::InputEvent south = right;
    south.padButton = engine::PadButton::South;
    focus("faster");
    press(south);
    EXPECT_EQ(player->speed(), 2.0f) << "the pad's south button presses the button in focus";
}

TEST_F(WatchBarTest, TheNextEventIsAGoalOrKillJustAheadAndASeekBackBuildsTheSceneAgain) {
    const double before = player->seconds();
    fixture->Click(Button("next event"));
    const auto& moments = player->moments();
    // The jump must land short of a later moment, by less than 2.5 seconds. From 30, with a goal
    // at 41, landing at 39 passes; 38 is too early and 41 is already on it.
    const bool nearAnEvent = std::any_of(moments.begin(), moments.end(), [&](const ReplayMoment& m) {
        return m.seconds > before && player->seconds() < m.seconds && m.seconds - player->seconds() < 2.5;
    });
    EXPECT_TRUE(nearAnEvent) << "at " << player->seconds();
    const std::size_t handled = fixture->view()->nextGameEventIndex;
    ASSERT_GT(handled, 0u);
    // Goes through the bar and not the player, since moving the clock back alone would leave views
    // that have already handled later events.
    Bar()->Seek(1.0);
    // The views handle the events once each: the scene's new ones handle only what had happened by then.
    ASSERT_TRUE(fixture->RunUntil(
        [&] {
            auto* view = GameManagerView::Instance();
            // There may be no view or room while the scene is being replaced, so both are checked
            // first. An index below the old one can only belong to a new view, as a view's index
            // moves forward.
            return view && view->room() && view->nextGameEventIndex < handled;
        },
        600));
    for (int i = 0; i < 5; ++i) fixture->Frame();
    // The new view may not have handled more events than the record shown at this moment holds.
    EXPECT_LE(fixture->view()->nextGameEventIndex, player->shown()->gameEvents.size());
    EXPECT_LT(player->seconds(), 2.0);
}

TEST_F(WatchBarTest, WatchingToTheEndEarnsNothingAndKeepsNoReplay) {
    for (int i = 0; i < 4; ++i) fixture->Click(Button("faster"));
    ASSERT_TRUE(fixture->RunUntil([&] { return player->ended(); }, 20000));
    // Time after the end for a late reward or a saved replay to show itself before the checks.
    for (int i = 0; i < 300; ++i) fixture->Frame();
    auto scope = fixture->Scope();
    EXPECT_EQ(UserManager::Instance()->CurrentCharacter()->trophy, trophies);
    EXPECT_FALSE(std::filesystem::exists(watcher.path() / "replays"));
    // Nothing the watcher's side wrote was taken.
    auto* arbiter = GameArbiter::Instance();
    ASSERT_NE(arbiter, nullptr);
    EXPECT_TRUE(arbiter->Watched());
    // A watched arbiter answers a write with false, so even an event sent to it directly does not
    // enter the match.
    EXPECT_FALSE(arbiter->AddGameEventData(GameEventType::Goal, "{}").Result());
}

}  // namespace
}  // namespace Velkor
