// Ball and skill object views, headless, from room records and events.
#include "arbiter/records/game_objects.h"
#include "engine/audio/sound_player.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/line_renderer.h"
#include "engine/scene_render/mesh_renderer.h"
#include "rules/skills/skill_manager.h"
#include "tests/view/room_fixture.h"
#include "view/ball/ball_view.h"
#include "view/look/palette.h"
#include "view/skills/skill_views.h"

#include <gtest/gtest.h>

namespace {

using Velkor::Team;

// Seats two blue pilots and a red one and puts the ball in free play, so that ally, enemy and
// own-ship cases can all be told apart. The tests then write to the room's records or post events,
// run frames to let the views catch up, and read the views back through the host.
class BallSkillViews : public velkor::testing::RoomViewTest {
protected:
    void SetUp() override {
        Seat("me", Team::Blue, {-10, 0, 0});
        Seat("ally", Team::Blue, {-10, 0, 10});
        Seat("enemy", Team::Red, {10, 0, 0});
        room->ball->ballState = Velkor::BallState::Normal;
        Frames(2);
    }
    // Posts a skill object of type O the way a match would, as an entity event holding its record.
    // The id given here is the one host->GetEntity() finds the view by, so each live object in a
    // test needs its own, and a frame has to run before the lookup.
    template <class O>
    void Spawn(int id, const std::string& owner, glm::vec3 start, glm::vec3 end) {
        O object;
        object.owner = owner;
        object.start = start;
        object.end = end;
        Velkor::GameEventEntity e(id);
        e.playerUid = owner;
        e.SetObject(object);
        Post(e);
    }
    Velkor::BallView& ball() { return *host->ballView; }
};

TEST_F(BallSkillViews, TheBallsLightScalesWithTheRecordsScaleAndANoneRecordChangesNothing) {
    room->ball->localScale = glm::vec3(2.0f);
    room->ball->position = {5, 0, 5};
    Frames(2);
    EXPECT_FLOAT_EQ(ball().light->range, 2.0f * ball().initialLightRange);
    EXPECT_FLOAT_EQ(ball().light->intensity, 2.0f * ball().initialLightIntencity);
    // Position and scale change together with the None state. A view that still applied the record
    // would drop to scale 1 and halve its light, so finding 2 afterwards shows the record was
    // passed over.
    room->ball->ballState = Velkor::BallState::None;
    room->ball->position = {-20, 0, -20};
    room->ball->localScale = glm::vec3(1.0f);
    Frames(2);
    EXPECT_EQ(ball().transform().localScale(), glm::vec3(2.0f));
    EXPECT_FLOAT_EQ(ball().light->range, 2.0f * ball().initialLightRange);
}

TEST_F(BallSkillViews, AHeldBallTakesItsHoldersColourAndAnUnknownHolderKeepsThePrevious) {
    room->ball->ballState = Velkor::BallState::Captured;
    room->ball->capturedUid = "enemy";
    Frames(2);
    EXPECT_EQ(ball().color(), Velkor::Palette::Red);
    EXPECT_TRUE(ball().arrowSpriteRenderer->gameObject().activeSelf());
    // The state stays Captured and only the holder's uid stops matching a seat, so red here is the
    // colour kept from the previous holder.
    room->ball->capturedUid = "nobody-here";
    Frames(2);
    EXPECT_EQ(ball().color(), Velkor::Palette::Red);
    room->ball->ballState = Velkor::BallState::Normal;
    room->ball->capturedUid.clear();
    Frames(2);
    EXPECT_EQ(ball().color(), Velkor::Palette::BallFree);
    EXPECT_FALSE(ball().arrowSpriteRenderer->gameObject().activeSelf());
}

// Teammates share a colour, so the ball's colour alone cannot say who holds it: a ring marks the
// holder, and only while the ball is held.
TEST_F(BallSkillViews, TheHolderOfTheBallIsMarked) {
    struct Case {
        Velkor::BallState state;
        const char* holder;
        bool marked;
    };
    // The order matters: the shot case follows two marked ones with the holder's uid still filled
    // in, so the ring has to be switched off by the ball's state alone. The last case is the
    // reverse, a captured ball with no holder named.
    const Case cases[] = {
        {Velkor::BallState::Captured, "ally", true},
        {Velkor::BallState::Captured, "me", true},
        {Velkor::BallState::Normal, "ally", false},  // shot: the last holder keeps no mark
        {Velkor::BallState::Captured, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.holder) + (c.marked ? " marked" : " not marked"));
        room->ball->ballState = c.state;
        room->ball->capturedUid = c.holder;
        Frames(2);
        ASSERT_NE(ball().holderMarker, nullptr);
        EXPECT_EQ(ball().holderMarker->activeSelf(), c.marked);
        if (c.marked) {
            // Only x and z are compared, which leaves the ring free to sit at another height than
            // the ship.
            const glm::vec3 at = ball().holderMarker->transform().position(), ship = View(c.holder)->shownPosition();
            EXPECT_NEAR(at.x, ship.x, 1e-3f);
            EXPECT_NEAR(at.z, ship.z, 1e-3f);
        }
    }
}

// A skill's effects carry their owner's colour: a rival's beam in a free-for-all is its seat's hue.
TEST_F(BallSkillViews, ALasersLinesCarryTheirOwnersColour) {
    for (const char* uid : {"me", "enemy"}) {
        SCOPED_TRACE(uid);
        // The first laser is still in its warning when the second is spawned, so each owner's gets
        // its own id.
        const int id = uid[0] == 'm' ? 21 : 22;
        Spawn<Velkor::GameObjectLaser>(id, uid, {0, 0, 0}, {30, 0, 0});
        Frames(1);
        auto* laser = dynamic_cast<Velkor::LaserView*>(host->GetEntity(id));
        ASSERT_NE(laser, nullptr);
        const glm::vec4 owner = View(uid)->color;
        // Comparing blue against red tests the hue only; the beam and the warning line may differ
        // from the owner's colour in brightness or alpha.
        const bool bluer = owner.b > owner.r;
        EXPECT_EQ(laser->beam->startColor.b > laser->beam->startColor.r, bluer);
        EXPECT_EQ(laser->warnLine->startColor.b > laser->warnLine->startColor.r, bluer);
    }
}

TEST_F(BallSkillViews, ALasersWarningFadesInToHalfThenTheBeamLastsItsTime) {
    Spawn<Velkor::GameObjectLaser>(7, "enemy", {10, 0, 0}, {-50, 0, 0});
    Frames(1);
    auto* laser = dynamic_cast<Velkor::LaserView*>(host->GetEntity(7));
    ASSERT_NE(laser, nullptr);
    EXPECT_LT(laser->warnAlpha(), 0.1f);
    // A frame is 0.02 s, so 1 + 39 frames make 0.8 s: the warning is at its brightest and the beam
    // has not started. The two frames after this carry it over the edge.
    Frames(39);  // 0.8 s in all
    EXPECT_FALSE(laser->emitted());
    EXPECT_NEAR(laser->warnAlpha(), 0.5f, 0.02f);
    Frames(2);
    EXPECT_TRUE(laser->emitted());
    EXPECT_TRUE(laser->beam->enabled());
    EXPECT_FALSE(laser->warnLine->enabled());
    // The beam's 0.4 s take 20 frames; the other two are slack for the removal.
    Frames(22);  // the 0.4 s beam, and the end of frame that destroys it
    EXPECT_EQ(host->GetEntity(7), nullptr);
}

// The laser's look follows its skill's settings, not numbers of its own.
TEST_F(BallSkillViews, ALaserTakesItsTimingsAndWidthFromTheSkillsSettings) {
    auto* skills = engine::GameObject::Create("Skills")->AddComponent<Velkor::SkillManager>();
    // The settings are registered before the laser is spawned, as its view already shows their
    // warning time and width after one frame.
    Velkor::SkillManager::SetInstance(skills);
    auto laser = std::make_shared<Velkor::Skills::SkillBaseSettings>();
    laser->id = Velkor::Skills::SkillId::Laser;
    laser->warnDurationInSec = 0.5f;
    laser->laserDurationInSec = 0.2f;
    laser->width = 5.0f;
    skills->skillMap[laser->id] = laser;
    Spawn<Velkor::GameObjectLaser>(30, "enemy", {10, 0, 0}, {-50, 0, 0});
    Frames(1);
    auto* view = dynamic_cast<Velkor::LaserView*>(host->GetEntity(30));
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->warnTime, 0.5f);
    EXPECT_FLOAT_EQ(view->beam->startWidth, 5.0f);
    // 26 frames in all, or 0.52 s. With the 0.8 s warning seen in the test above, the laser would
    // not have fired yet, so this passes only if the shorter setting is used.
    Frames(25);  // past the 0.5 s warning
    EXPECT_TRUE(view->emitted());
    Frames(12);  // the 0.2 s beam, and the end of frame that destroys it
    EXPECT_EQ(host->GetEntity(30), nullptr);
    Velkor::SkillManager::SetInstance(nullptr);
}

TEST_F(BallSkillViews, AProjectileThatOvershootsEmitsThatFrameOverTwiceItsRange) {
    // The end lies just 0.1 from the start, less than one frame's flight, so the projectile passes
    // it on its first move and has to emit there instead of flying on.
    Spawn<Velkor::GameObjectEmp>(8, "enemy", {0, 0, 0}, {0, 0, 0.1f});
    Frames(1);
    auto* emp = dynamic_cast<Velkor::ProjectileView*>(host->GetEntity(8));
    ASSERT_NE(emp, nullptr);
    Frames(1);
    EXPECT_GT(emp->remainTimeAfterEmit, 0.0f);
    EXPECT_TRUE(emp->hitEffect->activeSelf());
    EXPECT_FLOAT_EQ(emp->areaRange, 14.0f);
}

TEST_F(BallSkillViews, AlliesWarningsTakeTheAllyLookAndEnemiesTheDangerLook) {
    Spawn<Velkor::GameObjectBomb>(9, "ally", {-10, 0, 10}, {0, 0, 10});
    Spawn<Velkor::GameObjectBomb>(10, "enemy", {10, 0, 0}, {0, 0, 0});
    // The viewer's own bomb counts as an ally's, not as a third kind.
    Spawn<Velkor::GameObjectBomb>(11, "me", {-10, 0, 0}, {0, 0, -10});
    Frames(1);
    const struct {
        int id;
        bool ally;
    } cases[] = {{9, true}, {10, false}, {11, true}};
    for (auto c : cases) {
        auto* bomb = dynamic_cast<Velkor::ProjectileView*>(host->GetEntity(c.id));
        ASSERT_NE(bomb, nullptr) << c.id;
        EXPECT_EQ(bomb->ally(), c.ally) << c.id;
        const glm::vec4 tint = bomb->warn->tint;
        EXPECT_EQ(tint.b > tint.r, c.ally) << c.id;  // light blue for allies, orange-red for enemies
    }
}

TEST_F(BallSkillViews, ADisablingEntityEventRemovesTheView) {
    Spawn<Velkor::GameObjectLaser>(12, "me", {0, 0, 0}, {30, 0, 0});
    Frames(1);
    ASSERT_NE(host->GetEntity(12), nullptr);
    // The event carries the laser's id and no object: clearing enable is enough to take the view
    // away, long before its warning would have run out.
    Velkor::GameEventEntity off(12);
    off.enable = false;
    Post(off);
    Frames(2);
    EXPECT_EQ(host->GetEntity(12), nullptr);
}

}  // namespace

namespace {

// Adds a sound player that notes the names of the clips played, so that a test can check which
// sounds the views ask for and in what order.
class ViewSounds : public BallSkillViews {
protected:
    void SetUp() override {
        // The clips have names but no samples, since only the names are compared.
        for (const char* clip : {"SFX_recharge", "SFX_shoot", "laser_charging", "laser_discharging", "shield_start"})
            sound.AddClip(clip, {});
        // Set before the base set-up, which already seats the pilots and runs frames.
        host->sound = &sound;
        BallSkillViews::SetUp();
    }
    engine::NullSoundPlayer sound;
};

TEST_F(ViewSounds, AShotChargesAndFiresAndALaserChargesAndDischarges) {
    room->players[0]->dynamic->playerState = Velkor::PlayerState::Shooting;
    Frames(1);
    room->players[0]->dynamic->playerState = Velkor::PlayerState::ShootCooltime;
    Frames(1);
    Spawn<Velkor::GameObjectLaser>(20, "enemy", {10, 0, 0}, {-50, 0, 0});
    // 50 frames are 1 s, past the 0.8 s warning, so the discharge is heard before the shield
    // starts.
    Frames(50);
    Effect("ally", Velkor::PlayerEffectId::Shield, 2.0f);
    Frames(1);
    // The whole list is compared in order, so a sound that is repeated, missing or out of turn
    // fails the test.
    EXPECT_EQ(sound.played, (std::vector<std::string>{"SFX_recharge", "SFX_shoot", "laser_charging", "laser_discharging",
                                                      "shield_start"}));
}

}  // namespace
