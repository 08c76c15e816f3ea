// The HUD over a drawn match, on an offscreen GL context, in landscape and portrait. Written as
// pictures where VELKOR_UI_SHOTS points (under screens/), for a person to look at; else to a
// temporary folder, and still checked to show the HUD's colours where its parts are.
#include "core/startup/device_settings.h"
#include "engine/render/gl_render_device.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/text/font_atlas.h"
#include "engine/ui/button.h"
#include "tests/view/match_shots_fixture.h"
#include "view/hud/bolt_view.h"
#include "view/hud/team_score_ui.h"
#include "view/look/palette.h"

#include <gtest/gtest.h>

namespace {

using Velkor::GameMode;
using Velkor::Team;

// Plays the HUD through a match's stages and takes a picture at each, then samples single pixels
// near a widget for the colour expected there. The seats are taken first, Start builds and settles
// the match at the picture's size, and the test sets scores or results before it calls Shoot. Each
// test runs once per orientation through the instantiation at the end.
class HudScreens : public velkor::testing::MatchShots {
protected:
    // Blue sits at negative x and Red at positive x. The person has to come first, since a test
    // below takes `players[0]` as the person's pilot.
    void TeamSeats() {
        Seat("me", Team::Blue, {-34, 0, -10}, Velkor::CharacterId::Bomber);
        Seat("Nova", Team::Blue, {-26, 0, 14}, Velkor::CharacterId::Cruiser);
        Seat("Rook", Team::Red, {24, 0, 10}, Velkor::CharacterId::Stealth);
        Seat("Vex", Team::Red, {36, 0, -12}, Velkor::CharacterId::Fighter);
    }
    void RivalSeats() {
        Seat("me", Team::None, {-34, 0, -10}, Velkor::CharacterId::Jumper);
        Seat("Nova", Team::None, {-26, 0, 14}, Velkor::CharacterId::Defender);
        Seat("Rook", Team::None, {24, 0, 10}, Velkor::CharacterId::Stealth);
        Seat("Vex", Team::None, {36, 0, -12}, Velkor::CharacterId::Fighter);
    }
    void Start(GameMode mode) {
        Build(mode, Velkor::InputType::Mouse, glm::vec2(size));
        Settle(20);
        hud->OnSetUp();
    }
    // Hides the base's Shoot to put a prefix on the name. The call has to be qualified, or it
    // would find this method again and recurse without end.
    engine::Image Shoot(const std::string& name) { return MatchShots::Shoot("hud_" + name); }
};

TEST_P(HudScreens, WaitingForPlayers) {
    Build(GameMode::TeamSoccer, Velkor::InputType::Mouse, glm::vec2(size));
    Settle(5);
    hud->ShowWaitingPlayers();
    hud->UpdateFoundPlayers(3, 4);
    const auto image = Shoot("waiting");
    EXPECT_TRUE(Near(At(image, *hud->waitingPlayers.widget, {0, -130}), engine::ui::style::kPanel, 20));
}

TEST_P(HudScreens, VersusIntroAndCountDown) {
    TeamSeats();
    Start(GameMode::TeamSoccer);
    Shoot("intro");
    hud->SetReadyCountDown(3);
    const auto image = Shoot("countdown");
    // The count-down's white number in the middle of its dark disc.
    EXPECT_TRUE(Near(At(image, *hud->start.widget, {0, -90}), engine::ui::style::kPanel, 24));
}

TEST_P(HudScreens, TeamSoccerInPlayWithAGoal) {
    TeamSeats();
    Start(GameMode::TeamSoccer);
    hud->OnStart();
    host->teamBlueScore = 2;
    host->teamRedScore = 1;
    hud->UpdateScore();
    auto me = room->players[0];
    me->dynamic->stats = std::make_shared<Velkor::PlayerInGameStats>();
    me->dynamic->stats->kill = 2;
    // Needed a second time: the call above ran before the pilot had its stats, so it could not
    // count the kills.
    hud->UpdateScore();
    // The place where Rook is seated in TeamSeats.
    hud->boltSpawner->Spawn({24, 0, 10});
    Seconds(1.1f);
    auto image = Shoot("teamsoccer");
    // The offsets mirror each other, 36 to the left of Blue's score and 36 to the right of Red's,
    // so each sample falls on the team's colour instead of the digits.
    EXPECT_TRUE(Near(At(image, *hud->teamSoccer->teamBlueScore.widget, {-36, 0}), Velkor::Palette::Blue));
    EXPECT_TRUE(Near(At(image, *hud->teamSoccer->teamRedScore.widget, {36, 0}), Velkor::Palette::Red));
    hud->ShowGoalUI(Team::Blue);
    Shoot("goal");
}

TEST_P(HudScreens, DodgeBallInSuddenDeath) {
    TeamSeats();
    Start(GameMode::DodgeBall);
    hud->OnStart();
    host->remainTime = 65.0f;
    host->teamBlueScore = host->teamRedScore = 4;
    hud->UpdateScore();
    Shoot("dodgeball");
    host->remainTime = -0.5f;
    hud->OnSuddenDeath();
    ui.Update(1.0f);
    const auto image = Shoot("suddendeath");
    EXPECT_TRUE(Near(At(image, *hud->dodgeBall->suddenDeathCue.widget, {-100, 0}), engine::ui::style::kPanel, 24));
}

TEST_P(HudScreens, LastManStandingThenTheWinAndTheSummary) {
    RivalSeats();
    Start(GameMode::LastManStanding);
    hud->OnStart();
    hud->UpdateScore();
    Shoot("lastmanstanding");
    auto result = std::make_shared<Velkor::GameResult>();
    result->type = Velkor::GameResultType::Win;
    result->rank = 0;
    Velkor::GameRewardResult reward;
    reward.trophy = 8;
    reward.star = 1;
    reward.killBolt = 15;
    hud->OnResult(result, reward, {});
    ui.Update(1.0f);
    Shoot("win");
    // Asks for the summary outright instead of waiting for the result checks. This test sets no
    // result callback, so the HUD's own summary is what opens.
    hud->OnClickExit();
    ui.Update(1.0f);
    const auto image = Shoot("summary");
    EXPECT_TRUE(Near(At(image, *hud->playAgainButton, {-90, 0}), engine::ui::style::kPrimary));
}

// The aid on for one test: it is the device's setting, which the next test must find off.
struct ColourBlindAidOn {
    ColourBlindAidOn() { Velkor::DeviceSettings::Current().colorBlindAid = true; }
    // Runs however the test is left, even by a failed assertion. It sets the aid to false and not
    // to its earlier value, so two of these nested would lose the aid when the inner one ends.
    ~ColourBlindAidOn() { Velkor::DeviceSettings::Current().colorBlindAid = false; }
};

TEST_P(HudScreens, TheColourBlindAidsPaletteAndShapes) {
    // The guard needs its name: an unnamed temporary would be gone at the end of this line, before
    // the match is built.
    const ColourBlindAidOn aid;
    TeamSeats();
    Start(GameMode::TeamSoccer);
    hud->OnStart();
    host->teamBlueScore = 2;
    host->teamRedScore = 1;
    hud->UpdateScore();
    const auto image = Shoot("colourblind_teamsoccer");
    EXPECT_TRUE(Near(At(image, *hud->teamSoccer->teamBlueScore.widget, {-36, 0}), Velkor::Palette::TeamColor(Team::Blue)));
    EXPECT_TRUE(Near(At(image, *hud->teamSoccer->teamRedScore.widget, {36, 0}), Velkor::Palette::TeamColor(Team::Red)));
    // Keeps the check above honest: that one compares against TeamColor, so it would also pass if
    // the aid left the usual red in place.
    EXPECT_FALSE(Near(At(image, *hud->teamSoccer->teamRedScore.widget, {36, 0}), Velkor::Palette::Red)) << "amber, not red";
}

TEST_P(HudScreens, TheColourBlindAidsRivals) {
    const ColourBlindAidOn aid;
    RivalSeats();
    Start(GameMode::LastManStanding);
    hud->OnStart();
    hud->UpdateScore();
    Shoot("colourblind_lastmanstanding");
    // Rivals have no team to tell them apart by, yet with the aid on each must still carry a mark.
    for (const auto* view : host->GetPlayers()) EXPECT_FALSE(view->teamMark.empty()) << view->uid;
}

// The TEST_P bodies run only through this line, once for each orientation, with the orientation's
// name in the test's name.
INSTANTIATE_TEST_SUITE_P(Orientations, HudScreens, velkor::testing::kOrientations, velkor::testing::OrientationName);

}  // namespace
