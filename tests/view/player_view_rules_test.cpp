// What a pilot view shows and allows, from the room alone.
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_emitter.h"
#include "tests/view/room_fixture.h"
#include "view/player/character_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using Velkor::PlayerEffectId;
using Velkor::PlayerState;
using Velkor::Team;

// Three pilots around the person "me": one on the same team and one against. Tests reach their
// records by seating order, so room->players[0] is "me", [1] the ally and [2] the enemy; changing
// the order in SetUp would make them edit the wrong ship.
class PlayerViewRules : public velkor::testing::RoomViewTest {
protected:
    void SetUp() override {
        Seat("me", Team::Blue, {-10, 0, 0});
        Seat("ally", Team::Blue, {-10, 0, 10});
        Seat("enemy", Team::Red, {10, 0, 0});
        // The match view must read the room before View() has pilots to return, so the frames come
        // after all the seats.
        Frames(2);
    }
    bool BodyShown(const std::string& uid) const { return View(uid)->modelObjectHolder->activeSelf(); }
};

TEST_F(PlayerViewRules, StealthHidesAnEnemyFromThePersonButLeavesAnAllyAsAGhost) {
    struct Case {
        const char* uid;
        PlayerEffectId effect;
        bool shown;
        bool ghost;
    };
    // Stealth depends on who wears it: an enemy vanishes, while the person and the ally stay drawn
    // as ghosts. Blitz hides the body even on the person's own side, with no ghost. Shield is the
    // control row that changes neither.
    const Case cases[] = {
        {"enemy", PlayerEffectId::Stealth, false, false},
        {"ally", PlayerEffectId::Stealth, true, true},
        {"me", PlayerEffectId::Stealth, true, true},
        {"ally", PlayerEffectId::Blitz, false, false},
        {"me", PlayerEffectId::Blitz, false, false},
        {"enemy", PlayerEffectId::Shield, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.uid) + " " + std::string(engine::EnumToString(c.effect)));
        Effect(c.uid, c.effect, 5.0f);
        // Longer than the 0.9 s an enemy's hull takes to dissolve, and well short of the effect's
        // 5 s, so the checks see the settled look.
        Seconds(1.0f);
        EXPECT_EQ(BodyShown(c.uid), c.shown);
        EXPECT_EQ(View(c.uid)->characterView->ghost(), c.ghost);
        Effect(c.uid, c.effect, 0.0f);  // removal
        Frames(1);
        EXPECT_TRUE(BodyShown(c.uid));
        EXPECT_FALSE(View(c.uid)->characterView->ghost());
    }
}

// An enemy's stealth dissolves its hull out over 0.9 s: drawn, fading, until the hull is gone; an
// ally's ghost comes at once. Leaving stealth shows the ship again as it dissolves back in.
TEST_F(PlayerViewRules, AnEnemysStealthDissolvesOutOverNineTenthsOfASecond) {
    Effect("enemy", PlayerEffectId::Stealth, 5.0f);
    struct Step {
        float seconds;  // since the effect arrived
        bool shown;
        float dissolve;
    };
    // The expected dissolve is elapsed time over 0.9: at 0.46 s it is about 0.51. The last two
    // steps sit on either side of the end, 0.88 s still drawn and 0.92 s hidden.
    const Step steps[] = {{0.02f, true, 0.02f / 0.9f}, {0.46f, true, 0.46f / 0.9f}, {0.88f, true, 0.88f / 0.9f}, {0.92f, false, 1.0f}};
    float at = 0.0f;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.seconds);
        // Runs only the frames since the previous step, at 0.02 s a frame: 1, 22, 21, then 2.
        // Rounding matters, because a float quotient just under 22 would be cut to 21 by a plain
        // cast.
        Frames(static_cast<int>(std::lround((s.seconds - at) / 0.02f)));
        at = s.seconds;
        EXPECT_EQ(BodyShown("enemy"), s.shown);
        // One frame moves the dissolve by 0.02 / 0.9, about 0.022, so the tolerance allows for
        // being a single frame out but not two.
        EXPECT_NEAR(View("enemy")->characterView->dissolve(), s.dissolve, 0.03f);
    }
    Effect("enemy", PlayerEffectId::Stealth, 0.0f);
    // One frame is enough to show the body again, while the dissolve has only begun its way back
    // from 1 to 0.
    Frames(1);
    EXPECT_TRUE(BodyShown("enemy"));
    EXPECT_LT(View("enemy")->characterView->dissolve(), 1.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(View("enemy")->characterView->dissolve(), 0.0f);
}

// Posts 2 s, then 5 s, then 1 s of the same effect. The 5 s replaces the shorter time; the 1 s is
// less than what is left and must change nothing. initialDurationInSec is the full length,
// durationInSec what remains of it.
TEST_F(PlayerViewRules, AnEffectAlreadyPresentIsOnlyLengthened) {
    Effect("me", PlayerEffectId::Shield, 2.0f);
    Effect("me", PlayerEffectId::Shield, 5.0f);
    Frames(1);
    EXPECT_NEAR(View("me")->effects.at(PlayerEffectId::Shield).initialDurationInSec, 5.0f, 1e-6);
    Effect("me", PlayerEffectId::Shield, 1.0f);
    Frames(1);
    EXPECT_GT(View("me")->effects.at(PlayerEffectId::Shield).durationInSec, 4.0f);
    // The ignored 1 s event must still be consumed: the view's index has to reach the end of the
    // list.
    EXPECT_EQ(host->nextGameEventIndex, room->gameEvents.size());
}

TEST_F(PlayerViewRules, EnemiesAreThoseOfAnotherTeamOrNone) {
    auto* me = View("me");
    EXPECT_FALSE(me->IsEnemyAganist(me));
    EXPECT_FALSE(View("ally")->IsEnemyAganist(me));
    EXPECT_TRUE(View("enemy")->IsEnemyAganist(me));
    // With no pilot to compare against, the answer is enemy.
    EXPECT_TRUE(me->IsEnemyAganist(nullptr));
    // Taking the person's team away turns the former ally into an enemy, so None never counts as a
    // shared team. This edits the view directly and no frame follows.
    me->teamId = Team::None;
    EXPECT_TRUE(View("ally")->IsEnemyAganist(me));
}

TEST_F(PlayerViewRules, CapturingIsAllowedOnlyInPlayAndWithoutShieldOrRootedChannelling) {
    struct Case {
        PlayerState state;
        PlayerEffectId effect;
        bool withEffect;
        bool canCapture;
    };
    // Where withEffect is false the effect is filler that only shows up in the trace. Root and
    // RootedChanneling differ on purpose: being rooted alone still allows a capture.
    const Case cases[] = {
        {PlayerState::Idle, PlayerEffectId::Invincibility, false, true},
        {PlayerState::Shooting, PlayerEffectId::Invincibility, false, true},
        {PlayerState::CaptureCooltime, PlayerEffectId::Invincibility, false, false},
        {PlayerState::Die, PlayerEffectId::Invincibility, false, false},
        {PlayerState::Idle, PlayerEffectId::Shield, true, false},
        {PlayerState::Idle, PlayerEffectId::RootedChanneling, true, false},
        {PlayerState::Idle, PlayerEffectId::Stun, true, false},
        {PlayerState::Idle, PlayerEffectId::Root, true, true},
    };
    auto* me = View("me");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToString(c.state)) + " " + std::string(engine::EnumToString(c.effect)));
        // The cases share one pilot, so the effect of the previous row must go first or it would
        // decide this row too.
        me->RemoveAllEffects();
        // The state goes into the room's record and reaches the view in the frame below, while the
        // effect is added to the view itself without an event.
        room->players[0]->dynamic->playerState = c.state;
        if (c.withEffect) me->AddEffect({c.effect, 3.0f, 3.0f});
        Frames(1);
        EXPECT_EQ(me->CanCapture(), c.canCapture);
        // The person's ring dims to half its alpha whenever capturing is not allowed.
        EXPECT_FLOAT_EQ(me->teamIndicator->tint.a, c.canCapture ? me->color.a : me->color.a * 0.5f);
    }
}

TEST_F(PlayerViewRules, ARecordStillNotPlayingDoesNotMoveAShipThatIsNotPlaying) {
    auto& dyn = *room->players[2]->dynamic;
    dyn.playerState = PlayerState::NotPlaying;
    Frames(2);
    // Taken after the frames that let the view see NotPlaying, so that only the change of position
    // below is under test.
    const glm::vec3 before = View("enemy")->targetPostion;
    dyn.position = {20, 0, 5};
    Frames(2);
    EXPECT_EQ(View("enemy")->targetPostion, before);
}

TEST_F(PlayerViewRules, ShipsHoldStillDuringAGoal) {
    Velkor::GameEventState goal;
    goal.state = Velkor::GameState::Goal;
    Post(goal);
    Frames(2);
    auto& body = View("enemy")->modelObjectHolder->transform();
    const glm::vec3 before = body.position();
    // Only the record moves, from {10, 0, 0} to {14, 0, 4}; the drawn body must not follow.
    // SpeedRatio must read 0 too, although Seat gave the record a speed of 10.
    room->players[2]->dynamic->position = {14, 0, 4};
    Frames(2);
    EXPECT_EQ(body.position(), before);
    EXPECT_FLOAT_EQ(View("enemy")->characterView->animator.GetFloat("SpeedRatio"), 0.0f);
}

TEST_F(PlayerViewRules, TheCapturingFlagIsClearedOnlyOnEnteringCaptureCooltime) {
    auto& dyn = *room->players[0]->dynamic;
    auto& animator = View("me")->characterView->animator;
    // The order is part of the test, since the same state gives different flags by what came
    // before. ShootCooltime keeps true after a capture but false after CaptureCooltime, and Idle
    // stays false straight after CaptureCooltime but is true after ShootCooltime.
    const std::pair<PlayerState, bool> steps[] = {
        {PlayerState::Capturing, true},
        {PlayerState::Shooting, true},
        {PlayerState::ShootCooltime, true},
        {PlayerState::CaptureCooltime, false},
        {PlayerState::Idle, false},
        {PlayerState::ShootCooltime, false},
        {PlayerState::Idle, true},
    };
    for (auto [state, flag] : steps) {
        dyn.playerState = state;
        Frames(1);
        EXPECT_EQ(animator.GetBool("Capturing"), flag) << engine::EnumToString(state);
    }
}

}  // namespace

namespace {

using Velkor::PlayerEffectId;
using Velkor::Team;

class EffectLooks : public velkor::testing::RoomViewTest {
protected:
    void SetUp() override {
        Seat("me", Team::Blue, {0, 0, 0});
        Frames(2);
    }
};

TEST_F(EffectLooks, EachEffectThatShowsOnTheShipHasALookThatGoesWithIt) {
    struct Case {
        PlayerEffectId kind;
        bool look;
        bool sparks;
    };
    // Stealth is the row with no object of its own: it changes how the ship itself is drawn. Stun
    // alone carries a particle emitter.
    const Case cases[] = {
        {PlayerEffectId::Invincibility, true, false},
        {PlayerEffectId::Shield, true, false},
        {PlayerEffectId::Root, true, false},
        {PlayerEffectId::Stun, true, true},
        {PlayerEffectId::Channeling, true, false},
        {PlayerEffectId::Stealth, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.kind));
        Effect("me", c.kind, 2.0f);
        Frames(1);
        // Fetched while the effect is on. After the removal below the object may be gone, so the
        // pointer is then only tested for null and not followed.
        engine::GameObject* look = View("me")->effects.at(c.kind).effectObject;
        EXPECT_EQ(look != nullptr, c.look);
        if (look) {
            EXPECT_EQ(look->GetComponent<engine::ParticleEmitter>() != nullptr, c.sparks);
        }
        Effect("me", c.kind, 0.0f);
        Frames(1);
        EXPECT_FALSE(View("me")->HasEffect(c.kind));
        if (look) {
            // Finds the look by its name, the effect's enum name plus "Effect", such as
            // "StunEffect". Renaming those objects would let this check pass without testing
            // anything.
            EXPECT_EQ(engine::GameObject::Find(std::string(engine::EnumToString(c.kind)) + "Effect"), nullptr);
        }
    }
}

}  // namespace

namespace {

class FirstAppearance : public velkor::testing::RoomViewTest {};

TEST_F(FirstAppearance, AShipHeldStillBeforePlayAppearsWhereItsSeatSaysNotAtTheCentre) {
    // No frame has run yet, so the changes to the seat below are in place when the view first
    // reads it. A frame in between would show the ship as Idle first and miss the case.
    auto seat = Seat("me", Velkor::Team::Blue, {-30, 0, 12});
    seat->dynamic->playerState = Velkor::PlayerState::NotPlaying;
    seat->dynamic->currentSpeed = 0.0f;
    Frames(5);
    EXPECT_EQ(View("me")->modelObjectHolder->transform().position(), glm::vec3(-30, 0, 12));
}

}  // namespace

namespace {

using Velkor::GameState;

class MomentEffects : public velkor::testing::RoomViewTest {
protected:
    void SetUp() override {
        Seat("me", Team::Blue, {-10, 0, 0});
        Seat("enemy", Team::Red, {10, 0, 0});
        Frames(2);
        State(GameState::Playing);
        Frames(1);
    }
    // Objects of that name anywhere under the match view, not already on their way out.
    int Count(const std::string& name) const { return CountUnder(host->transform(), name); }
    // Counts the object itself and then everything below it. One being destroyed adds nothing, but
    // its children are still visited.
    static int CountUnder(const engine::Transform& t, const std::string& name) {
        int n = t.gameObject().name() == name && !t.gameObject().isDestroying() ? 1 : 0;
        for (const engine::Transform* c : t.children()) n += CountUnder(*c, name);
        return n;
    }
};

// Each moment makes its effect once, however many frames follow, and the effect takes itself
// away when it has played.
TEST_F(MomentEffects, EachMomentMakesItsEffectOnceAndItCleansUp) {
    struct Case {
        const char* effect;
        std::function<void()> moment;
    };
    // The cases run in order in one match, and the Win state comes last because it ends the play
    // the other moments happen in.
    const Case cases[] = {
        {"MuzzleFlash",
         [&] {
             // The frames between the two states matter: the view reads the record once a frame,
             // so setting both at once would hide Shooting from it.
             room->players[0]->dynamic->playerState = PlayerState::Shooting;
             Frames(2);
             room->players[0]->dynamic->playerState = PlayerState::ShootCooltime;
         }},
        {"DeathEffect",
         [&] {
             Velkor::GameEventPlayerDie e;
             e.playerUid = "enemy";
             Post(e);
         }},
        {"GoalEffect",
         [&] {
             // The ball's holder is set and given a frame before the goal is posted, so the view
             // already knows it when the event arrives.
             room->ball->ballState = Velkor::BallState::Normal;
             room->ball->capturedUid = "me";
             Frames(1);
             Velkor::GameEventGoal e;
             e.team = Team::Red;
             Post(e);
         }},
        {"AppearEffect", [&] { View("me")->Show(); }},
        {"VictoryEffect", [&] { State(GameState::Win); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        c.moment();
        Frames(1);
        EXPECT_EQ(Count(c.effect), 1);
        Frames(3);
        EXPECT_EQ(Count(c.effect), 1);  // not made again while the moment lasts
        // Time enough for the effect to finish and remove itself, which also leaves a clean count
        // for the next case.
        Seconds(6.0f);
        EXPECT_EQ(Count(c.effect), 0);
    }
}

}  // namespace

namespace {

class ShotVibration : public velkor::testing::RoomViewTest {};

// Any pilot's shot is felt, not only the person's: the charge and the release.
TEST_F(ShotVibration, EveryPilotsShotVibrates) {
    std::vector<float> felt;
    host->vibrate = [&](float seconds, float) { felt.push_back(seconds); };
    Seat("me", Team::Blue, {-10, 0, 0});
    auto enemy = Seat("enemy", Team::Red, {10, 0, 0});
    Frames(2);
    enemy->dynamic->playerState = PlayerState::Shooting;
    Frames(2);
    enemy->dynamic->playerState = PlayerState::ShootCooltime;
    Frames(2);
    // Entering Shooting gives 0.1 s and entering ShootCooltime 0.3 s. Each state lasts two frames,
    // so comparing the whole list also shows that neither repeats.
    EXPECT_EQ(felt, (std::vector<float>{0.1f, 0.3f}));
}

}  // namespace
