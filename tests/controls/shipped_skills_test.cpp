#include "tests/controls/controls_fixture.h"

#include <gtest/gtest.h>

namespace velkor::testing {
namespace {

using Velkor::Skills::SkillId;

// Every shipped skill, aimed by hand straight up the screen (+z) and let go there, gets a target
// of the kind its skill reads: the laser a direction, the EMP and the blitz a point out ahead,
// the rest nothing.
TEST_F(ControlsTest, EveryShippedSkillAimedByHandGetsATargetItsSkillReads) {
    ASSERT_TRUE(skills->settings.Load());
    for (const auto& s : skills->settings.data) skills->skillMap[s->id] = s;
    struct Case {
        SkillId id;
        bool direction;  // else a point
        bool none;
    };
    const Case cases[] = {
        {SkillId::Laser, true, false},
        {SkillId::Emp, false, false},
        {SkillId::Blitz, false, false},
        {SkillId::Stealth, false, true},
        {SkillId::Shield, false, true},
        {SkillId::Bomb, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        ASSERT_TRUE(skills->Get(c.id));
        GiveSkill(*skills->Get(c.id));
        arbiter->Clear();
        manager->OnSkill(true, {0.0f, 1.5f});
        manager->OnSkill(false, {0.0f, 1.5f});
        ASSERT_EQ(arbiter->skills().size(), 1u);
        const glm::vec3 t = arbiter->skills()[0];
        if (c.none) {
            EXPECT_EQ(t, glm::vec3(0.0f));
        } else if (c.direction) {
            EXPECT_NEAR(glm::length(t), 1.0f, 1e-4f);
            EXPECT_NEAR(t.z, 1.0f, 1e-4f);
        } else {
            EXPECT_NEAR(t.x, 0.0f, 1e-4f);
            EXPECT_GT(t.z, 5.0f);  // out ahead, not where the ship already is
        }
    }
}

}  // namespace
}  // namespace velkor::testing
