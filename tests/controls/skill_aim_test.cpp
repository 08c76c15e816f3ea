#include "controls/input_manager_view.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/line_renderer.h"
#include "engine/scene_render/mesh_renderer.h"
#include "tests/controls/controls_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace velkor::testing {
namespace {

using Velkor::PlayerEffectId;
using Velkor::PlayerState;
using Velkor::Skills::SkillBaseSettings;
using Velkor::Skills::SkillId;
using Velkor::Skills::SkillInputType;

void ExpectNear(glm::vec3 got, glm::vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

class SkillAim : public ControlsTest {
protected:
    SkillAim() {
        manager->inputManagerView = Velkor::InputManagerView::Create(nullptr);
        Frames(1);
    }
    // Holds the stick at each offset in turn (one call a frame, as the skill stick does), then lets go.
    void Aim(std::initializer_list<glm::vec2> held, glm::vec2 released) {
        for (glm::vec2 d : held) manager->OnSkill(true, d);
        manager->OnSkill(false, released);
    }
    Velkor::InputManagerView& guides() { return *manager->inputManagerView; }
};

// A tap never pushes past 0.3: an auto-targeting area skill lands on the nearest enemy the
// person can see.
TEST_F(SkillAim, ATapOnAnAutoTargetingAreaSkillLandsOnTheNearestVisibleEnemy) {
    GiveSkill(Area(true));
    Place(me, {0, 0, 5});
    struct Case {
        const char* what;
        PlayerEffectId nearEffect;  // Invincibility stands for "nothing that hides it"
        PlayerState nearState;
        PlayerState farState;
        glm::vec3 target;
    };
    const Case cases[] = {
        {"both in sight: the nearer", PlayerEffectId::Invincibility, PlayerState::Idle, PlayerState::Idle, {10, 0, 0}},
        {"the nearer stealthed: the farther", PlayerEffectId::Stealth, PlayerState::Idle, PlayerState::Idle, {0, 0, -30}},
        {"the nearer dead: the farther", PlayerEffectId::Invincibility, PlayerState::Die, PlayerState::Idle, {0, 0, -30}},
        // No one in sight: the tap's own short offset from the ship (0.2 of the stick is a tenth
        // of the farthest distance).
        {"no one: the tap's offset", PlayerEffectId::Stealth, PlayerState::Idle, PlayerState::Die, {0, 0, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetState(near, c.nearState);
        SetState(far, c.farState);
        Effect("near", c.nearEffect, 30.0f);
        Frames(1);
        arbiter->Clear();
        Aim({{0.0f, 0.2f}, {0.0f, 0.2f}}, {0.0f, 0.2f});
        ASSERT_EQ(arbiter->skills().size(), 1u);
        ExpectNear(arbiter->skills()[0], c.target);
        EXPECT_EQ(arbiter->sent[0].uid, "me");
        EXPECT_FALSE(manager->skillTarget.has_value());
        Velkor::GameEventPlayerEffect off;
        off.playerUid = "near";
        off.effectType = c.nearEffect;
        off.durationInSec = 0.0f;
        Post(off);
        SetState(near, PlayerState::Idle);
        SetState(far, PlayerState::Idle);
    }
}

// Dragged back inside 0.1 of the centre before lifting, a hand-aimed skill is called off.
TEST_F(SkillAim, AHandAimedSkillReleasedInsideTheCancelZoneSendsNothing) {
    struct Case {
        SkillBaseSettings skill;
        float released;
        bool sends;
    };
    const Case cases[] = {
        {Immediate(), 0.0f, false},
        {Immediate(), 0.099f, false},
        {Immediate(), 0.1f, true},
        {Immediate(), 0.6f, true},
        {Area(false), 0.05f, false},
        {Area(false), 0.1f, true},
        {Area(true), 0.05f, false},
        {Directional(-1.0f), 0.05f, false},
        {Directional(-1.0f), 0.1f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.skill.inputType) << " released at " << c.released);
        GiveSkill(c.skill);
        arbiter->Clear();
        Aim({{0.0f, 0.1f}, {0.0f, 0.8f}, {0.0f, c.released}}, {0.0f, c.released});
        EXPECT_EQ(arbiter->skills().size(), c.sends ? 1u : 0u);
        EXPECT_FALSE(guides().directionalGuideShown());
        EXPECT_FALSE(guides().areaGuideShown());
    }
}

// The guide disappears the moment the stick is back inside the cancel zone, not only on release.
TEST_F(SkillAim, TheGuideHidesInsideTheCancelZoneWhileStillHeld) {
    GiveSkill(Area(false));
    manager->OnSkill(true, {0.0f, 0.8f});
    EXPECT_TRUE(guides().areaGuideShown());
    manager->OnSkill(true, {0.0f, 0.05f});
    EXPECT_FALSE(guides().areaGuideShown());
    manager->OnSkill(true, {0.0f, 0.5f});
    EXPECT_TRUE(guides().areaGuideShown());
}

TEST_F(SkillAim, AnAreaSkillReachesHalfItsDistanceAtTheStickEdgeAndAllOfItAtTwice) {
    GiveSkill(Area(false));
    struct Case {
        glm::vec2 stick;
        glm::vec3 target;
    };
    const Case cases[] = {
        {{1.0f, 0.0f}, {20, 0, 0}},
        {{0.0f, 1.0f}, {0, 0, 20}},
        {{2.0f, 0.0f}, {40, 0, 0}},
        {{0.0f, -3.0f}, {0, 0, -40}},
        {{0.6f, 0.8f}, {12, 0, 16}},
        {{1.2f, 1.6f}, {24, 0, 32}},
    };
    Place(me, {5, 0, 5});
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stick.x << "," << c.stick.y);
        arbiter->Clear();
        manager->OnSkill(true, c.stick);
        ASSERT_TRUE(manager->skillTarget.has_value());
        ExpectNear(*manager->skillTarget, c.target);  // an offset while aiming
        ASSERT_TRUE(guides().areaGuideShown());
        const glm::vec3 disc = guides().areaGuide->areaRenderer->gameObject().transform().position();
        EXPECT_NEAR(disc.x, 5 + c.target.x, 1e-3f);
        EXPECT_NEAR(disc.z, 5 + c.target.z, 1e-3f);
        EXPECT_FLOAT_EQ(guides().areaGuide->areaRenderer->gameObject().transform().localScale().x, 14.0f);
        manager->OnSkill(false, c.stick);
        ASSERT_EQ(arbiter->skills().size(), 1u);
        ExpectNear(arbiter->skills()[0], c.target + glm::vec3(5, 0, 5));  // an arena point when sent
    }
}

TEST_F(SkillAim, TheProjectilePathRunsFromTheTargetBackToThePilotOverItsArc) {
    auto skill = Area(false);
    skill.projectilePathHeightScale = 4.0f;
    GiveSkill(skill);
    manager->OnSkill(true, {2.0f, 0.0f});
    const auto& path = guides().areaGuide->pathLineRenderer;
    ASSERT_TRUE(path->gameObject().activeSelf());
    ASSERT_EQ(path->positions.size(), 11u);
    EXPECT_NEAR(path->positions.front().x, 40.0f, 1e-3f);
    EXPECT_NEAR(path->positions.back().x, 0.0f, 1e-3f);
    EXPECT_NEAR(path->positions[5].y, 4.0f, 1e-3f);  // the top of the arc halfway
}

// The ship stands 2 units from the right-hand wall (out of the goal mouth), its body 4 across.
TEST_F(SkillAim, DirectionalGuidesAndTargetsByReachAndWalls) {
    struct Case {
        const char* what;
        float radius;
        glm::vec3 at;
        glm::vec2 stick;
        bool guide;
        std::optional<glm::vec3> target;  // sent on release; none: nothing sent
    };
    const Case cases[] = {
        {"to the wall, wall too close", -1.0f, {48, 0, 20}, {1, 0}, false, std::nullopt},
        {"to the wall, wall far", -1.0f, {48, 0, 20}, {-1, 0}, true, glm::vec3(-1, 0, 0)},
        {"to the wall, diagonal", -1.0f, {0, 0, 0}, {0.6f, 0.8f}, true, glm::vec3(0.6f, 0, 0.8f)},
        {"reach short of the wall", 20.0f, {0, 0, 0}, {0, 1}, true, glm::vec3(0, 0, 20)},
        {"reach past the wall", 60.0f, {0, 0, 0}, {0, 1}, true, glm::vec3(0, 0, 30)},
        {"reach, wall too close", 20.0f, {48, 0, 20}, {1, 0}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GiveSkill(Directional(c.radius));
        Place(me, c.at);
        arbiter->Clear();
        manager->OnSkill(true, c.stick);
        EXPECT_EQ(guides().directionalGuideShown(), c.guide);
        manager->OnSkill(false, c.stick);
        ASSERT_EQ(arbiter->skills().size(), c.target ? 1u : 0u);
        if (c.target) ExpectNear(arbiter->skills()[0], *c.target);
    }
}

TEST_F(SkillAim, TheDirectionalGuideRunsFromTheShipToWhereTheSkillStops) {
    GiveSkill(Directional(20.0f));
    // A stick exactly at its centre has no direction: no target and no guide.
    manager->OnSkill(true, {0.0f, 0.0f});
    EXPECT_FALSE(manager->skillTarget.has_value());
    EXPECT_FALSE(guides().directionalGuideShown());
    manager->OnSkill(true, {0.0f, 1.0f});
    const auto* line = guides().lineRenderer;
    ASSERT_EQ(line->positions.size(), 2u);
    EXPECT_NEAR(line->positions[0].z, 0.0f, 1e-3f);
    EXPECT_NEAR(line->positions[1].z, 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(line->startWidth, 3.0f);
}

TEST_F(SkillAim, ATapOnADirectionalSkillAimsAtTheNearestEnemyAsADirection) {
    GiveSkill(Directional(-1.0f));
    Place(me, {0, 0, 10});
    Aim({{0.0f, 0.0f}}, {0.0f, 0.0f});
    ASSERT_EQ(arbiter->skills().size(), 1u);
    ExpectNear(arbiter->skills()[0], glm::normalize(glm::vec3(10, 0, -10)));
}

TEST_F(SkillAim, AnImmediateSkillIsSentWithAZeroTarget) {
    GiveSkill(Immediate());
    Aim({{0.0f, 0.0f}}, {0.0f, 0.0f});  // a tap
    Aim({{0.0f, 0.9f}}, {0.0f, 0.9f});  // hand-aimed, let go away from the centre
    ASSERT_EQ(arbiter->skills().size(), 2u);
    for (glm::vec3 t : arbiter->skills()) ExpectNear(t, {0, 0, 0});
}

// Losing the right to the skill while the stick is held calls the press off for good.
TEST_F(SkillAim, ASkillHeldWhileItStopsBeingUsableIsNeverSent) {
    auto state = [&](Velkor::GameState s) {
        Velkor::GameEventState e;
        e.state = s;
        Post(e);
    };
    struct Case {
        const char* what;
        std::function<void()> spoil, mend;
    };
    const Case cases[] = {
        {"the gauge drops", [&] { me->dynamic->skillGauge = 40.0f; }, [&] { me->dynamic->skillGauge = 100.0f; }},
        {"the match leaves play", [&] { state(Velkor::GameState::Goal); }, [&] { state(Velkor::GameState::Playing); }},
        {"stunned", [&] { Effect("me", PlayerEffectId::Stun, 30.0f); }, [&] { Effect("me", PlayerEffectId::Stun, 0.0f); }},
    };
    GiveSkill(Area(false));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        arbiter->Clear();
        manager->OnSkill(true, {0.0f, 1.0f});
        EXPECT_TRUE(guides().areaGuideShown());
        c.spoil();
        Frames(1);
        manager->OnSkill(true, {0.0f, 1.0f});
        EXPECT_FALSE(manager->skillPressed);
        EXPECT_FALSE(guides().areaGuideShown());
        c.mend();
        Frames(1);
        ASSERT_TRUE(Me()->CanUseSkill());
        manager->OnSkill(false, {0.0f, 1.0f});  // the press was called off: this is no release
        EXPECT_TRUE(arbiter->skills().empty());
    }
}

TEST_F(SkillAim, NoPilotViewOrNoSettingsDoesNothing) {
    manager->OnSkill(true, {0.0f, 1.0f});  // the ship's skill has no settings yet
    manager->OnSkill(false, {0.0f, 1.0f});
    EXPECT_FALSE(manager->skillPressed);
    host->userPlayerView = nullptr;
    GiveSkill(Immediate());
    manager->OnSkill(true, {0.0f, 1.0f});
    manager->OnSkill(false, {0.0f, 1.0f});
    EXPECT_TRUE(arbiter->sent.empty());
}

}  // namespace
}  // namespace velkor::testing
