// The mode panels of the HUD: scores, time left, pilots left, goal banners and the versus intro.
#include "tests/view/hud_fixture.h"
#include "view/hud/intro_vs_ui.h"
#include "view/hud/last_man_standing_ui.h"
#include "view/hud/shape_icon.h"
#include "view/hud/team_score_ui.h"
#include "view/look/palette.h"
#include "view/player/player_head_ui.h"

#include <gtest/gtest.h>

namespace {

using Velkor::GameMode;
using Velkor::Team;

// Checks what each mode's panel shows, by setting values on the match view or calling the HUD and
// then reading the widgets. Scores and pilot counts are refreshed through UpdateScore, while the
// time left is picked up by running a frame. Animated parts are sampled twice after `ui.Update`,
// once early while they move and once after they have come to rest.
class HudPanels : public velkor::testing::HudTest {
protected:
    // How far the widget is kicked from its size right now.
    float Kick(const engine::ui::Widget& w) const { return std::abs(w.localScale.x - 1.0f); }
};

TEST_F(HudPanels, EachModeShowsItsOwnPanelOnly) {
    struct Case {
        GameMode mode;
        bool soccer, dodge, lms;
    };
    // The tutorial has no panel of its own and shares the soccer one.
    const Case cases[] = {{GameMode::TeamSoccer, true, false, false},
                          {GameMode::Tutorial, true, false, false},
                          {GameMode::DodgeBall, false, true, false},
                          {GameMode::LastManStanding, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Build(c.mode);
        EXPECT_EQ(hud->teamSoccer->enabled(), c.soccer);
        EXPECT_EQ(hud->dodgeBall->enabled(), c.dodge);
        EXPECT_EQ(hud->lastManStanding->enabled(), c.lms);
        // The casts give the list one element type; three different pointer types could not be
        // deduced. Each part has to follow its panel, so that a disabled panel leaves nothing on
        // screen.
        for (auto* panel : {static_cast<Velkor::HudPanel*>(hud->teamSoccer), static_cast<Velkor::HudPanel*>(hud->dodgeBall),
                            static_cast<Velkor::HudPanel*>(hud->lastManStanding)})
            for (const auto& part : panel->parts) EXPECT_EQ(part.widget->active, panel->enabled()) << part.widget->name();
        engine::Destroy(layerObject);
        Frames(1);
        layerObject = nullptr;
    }
}

TEST_F(HudPanels, AScorePunchesOnlyWhenItsTextChanges) {
    Seat("me", Team::Blue, {0, 0, 0});
    Build(GameMode::TeamSoccer);
    Settle();
    auto* blue = hud->teamSoccer->teamBlueScore.widget;
    auto* red = hud->teamSoccer->teamRedScore.widget;
    EXPECT_EQ(blue->text(), "0");
    host->teamBlueScore = 2;
    hud->UpdateScore();
    // Early enough to catch the score in the middle of its punch; a longer step could find it back
    // at its normal size.
    ui.Update(0.03f);
    EXPECT_EQ(blue->text(), "2");
    EXPECT_GT(Kick(*blue), 0.01f);
    EXPECT_LT(Kick(*red), 1e-4f);  // Red did not change
    ui.Update(1.0f);
    // Asserted because the last check depends on it: only from a score at rest does a kick have to
    // come from the second UpdateScore.
    ASSERT_LT(Kick(*blue), 1e-4f);
    hud->UpdateScore();  // the same score again
    ui.Update(0.03f);
    EXPECT_LT(Kick(*blue), 1e-4f);
}

TEST_F(HudPanels, TheTimeLeftReadsMinutesAndTwoDigitSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded: 65.9 is still 1 minute and 5 seconds, and 59.99 reads
    // "0:59" and not "1:00". Below zero the text is held at "0:00".
    const Case cases[] = {{65.0f, "1:05"}, {65.9f, "1:05"}, {59.99f, "0:59"}, {600.0f, "10:00"}, {0.5f, "0:00"},
                          // a spent timer keeps running below zero in the match view
                          {-0.5f, "0:00"},
                          {-3.0f, "0:00"}};
    for (const Case& c : cases) EXPECT_EQ(Velkor::RemainTimeText(c.seconds), c.text) << c.seconds;

    Build(GameMode::DodgeBall);
    host->remainTime = 65.0f;
    // The HUD is not told about the new time; one frame has to be enough for the panel to fetch it
    // from the match view.
    Frames(1);
    EXPECT_EQ(hud->dodgeBall->remainTime.widget->text(), "1:05");
}

TEST_F(HudPanels, SuddenDeathBringsUpItsCue) {
    Build(GameMode::DodgeBall);
    EXPECT_FALSE(hud->dodgeBall->suddenDeathCue.widget->active);
    hud->OnSuddenDeath();
    EXPECT_TRUE(hud->dodgeBall->suddenDeathCue.shown);
    EXPECT_TRUE(hud->dodgeBall->suddenDeathCue.widget->active);
}

TEST_F(HudPanels, AGoalBannerShowsTheScoringSideUntilTheReset) {
    Build(GameMode::TeamSoccer);
    auto* soccer = hud->teamSoccer;
    hud->ShowGoalUI(Team::Blue);
    EXPECT_TRUE(soccer->blueGoal.shown);
    EXPECT_FALSE(soccer->redGoal.shown);
    // A second goal replaces the first banner, so the two sides are not shown at once.
    hud->ShowGoalUI(Team::Red);
    EXPECT_FALSE(soccer->blueGoal.shown);
    EXPECT_TRUE(soccer->redGoal.widget->active);
    hud->Reset();
    EXPECT_FALSE(soccer->redGoal.shown);
    EXPECT_FALSE(soccer->blueGoal.widget->active);
    // Once on screen, a banner eases in rather than popping up.
    ui.Layout();
    hud->ShowGoalUI(Team::Blue);
    ui.Update(0.05f);
    EXPECT_GT(soccer->blueGoal.widget->alpha, 0.0f);
    EXPECT_LT(soccer->blueGoal.widget->alpha, 1.0f);
    ui.Update(0.5f);
    EXPECT_FLOAT_EQ(soccer->blueGoal.widget->alpha, 1.0f);
}

TEST_F(HudPanels, NoGoalBannerInAModeWithoutTheSoccerPanel) {
    Build(GameMode::DodgeBall);
    // The soccer panel exists in this mode too but is disabled, so the call has to leave its
    // banner alone.
    hud->ShowGoalUI(Team::Blue);
    EXPECT_FALSE(hud->teamSoccer->blueGoal.shown);
}

TEST_F(HudPanels, PilotsLeftCountsTheOnesNotDestroyedOnceThePersonIsSeated) {
    Build(GameMode::LastManStanding);
    hud->UpdateScore();
    EXPECT_EQ(hud->lastManStanding->alivePlayerCount.text, "");  // no pilot of the person yet
    Seat("me", Team::None, {0, 0, 0});
    auto a = Seat("a", Team::None, {10, 0, 0});
    Seat("b", Team::None, {-10, 0, 0});
    // The pilots join after Build here, unlike in most of these tests, and settling brings them
    // into the match. The count of 3 includes the person's own pilot.
    Settle();
    hud->UpdateScore();
    EXPECT_EQ(hud->lastManStanding->alivePlayerCount.widget->text(), "3");
    a->dynamic->playerState = Velkor::PlayerState::Die;
    Frames(1);
    hud->UpdateScore();
    EXPECT_EQ(hud->lastManStanding->alivePlayerCount.text, "2");
}

TEST_F(HudPanels, TheVersusIntroNamesEachPilotInTheColourItsNameHasOverItsShip) {
    Seat("me", Team::Blue, {0, 0, 0});
    Seat("red one", Team::Red, {10, 0, 0});
    Seat("blue two", Team::Blue, {-10, 0, 0});
    Seat("stray", Team::None, {0, 0, 10});
    Build(GameMode::TeamSoccer);
    Settle();  // the match view sets the match up, and with it the HUD
    EXPECT_TRUE(hud->introVS->panel.shown);
    const auto& players = hud->introVS->players;
    // The colours are compared exactly, so the expected ones are given as bytes over 255: a red of
    // 245 becomes about 0.961.
    auto rgb = [](int r, int g, int b) { return glm::vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); };
    // Looks through the ship's children for its head label. The -1 returned when there is none
    // matches no real colour, so a missing label fails the comparison.
    auto overTheShip = [&](const char* uid) {
        for (const engine::Transform* c : View(uid)->transform().children())
            if (auto* label = c->gameObject().GetComponent<Velkor::PlayerHeadUI>()) return label->textColor();
        return glm::vec4(-1.0f);
    };
    struct Want {
        const char* name;
        glm::vec4 color;
    };
    // The order is that of the seats. The person is white and not blue, although on the blue team.
    // The stray has no team, so its colour is taken from its own label.
    const Want want[] = {{"me", Velkor::Palette::White}, {"red one", rgb(245, 103, 103)}, {"blue two", rgb(153, 204, 255)}, {"stray", overTheShip("stray")}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(players[i].displayName.widget->text(), want[i].name);
        EXPECT_EQ(players[i].displayName.widget->style.color, want[i].color);
        EXPECT_EQ(players[i].displayName.widget->style.color, overTheShip(want[i].name));
        EXPECT_TRUE(players[i].entry.widget->active);
        EXPECT_FALSE(players[i].pilotImage->layers.empty());
    }
    EXPECT_FALSE(players[4].entry.widget->active);  // more entries than pilots
    // Blue down the left, Red down the right.
    ui.Layout();
    const float middle = hud->introVS->panel.widget->computedRect().center().x;
    // Entries 0 and 2 are Blue and 1 is Red. The inner edges are compared, not the centres, so an
    // entry may not reach across the middle.
    EXPECT_LT(players[0].entry.widget->computedRect().max.x, middle);
    EXPECT_GT(players[1].entry.widget->computedRect().min.x, middle);
    EXPECT_LT(players[2].entry.widget->computedRect().max.x, middle);
    // The count-down takes the middle of the screen from it.
    hud->SetReadyCountDown(3);
    EXPECT_FALSE(hud->introVS->panel.shown);
}

TEST_F(HudPanels, LastManStandingHasNoVersusIntro) {
    Seat("me", Team::None, {0, 0, 0});
    Build(GameMode::LastManStanding);
    Settle();
    // Set-up is called outright, so the intro's absence comes from the mode and not from a set-up
    // that has yet to run.
    hud->OnSetUp();
    EXPECT_FALSE(hud->introVS->panel.shown);
}

}  // namespace
