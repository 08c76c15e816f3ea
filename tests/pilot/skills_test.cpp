/*
 * Casts each character's skill in a live match and checks where it lands, whom it hits and what is
 * announced. A cast is an input event at the arbiter; the next frame spends the gauge and either
 * posts an entity or puts an effect on the caster. Skills that act over time sit in
 * match->skillObjects until they finish, so tests step time and then look at the pilots, at that
 * list and at the events. The effect tests call AddEffect directly.
 */
#include "arbiter/records/game_events.h"
#include "engine/physics/rigidbody.h"
#include "pilot/effects/shield_instance.h"
#include "pilot/skills/laser.h"
#include "profile/characters/character_manager.h"
#include "rules/skills/skill_manager.h"
#include "tests/pilot/arena_fixture.h"

namespace Velkor {
namespace {

using Skills::SkillId;
using testing::ArenaTest;

class SkillsTest : public ArenaTest {
protected:
    // A Blue caster of `character` (the person's seat), a Blue mate and a Red foe.
    void OpenWith(CharacterId character) {
        Open(GameMode::TeamSoccer, {{"", Team::Blue, character}, {"_ai_player_Mate", Team::Blue}, {"_ai_player_Foe", Team::Red}});
        Play();
        caster = match->userPlayer;
        // Skills need a full gauge and a cast empties it, so tests that cast twice refill it
        // themselves.
        caster->skillGauge = caster->maxSkillGauge();
        PlacePilot(me(), {0, 0, 0});
        // Mate and foe wait in far corners; a test moves in the ones it wants hit or spared.
        PlacePilot("_ai_player_Mate", {-40, 0, -25});
        PlacePilot("_ai_player_Foe", {40, 0, -25});
        Frames(1);
    }
    std::string me() const { return match->userPlayer->uid; }
    void Cast(glm::vec3 target) {
        PlayerInputEventSkill e;
        e.target = target;
        arbiter->AddPlayerInputEvent(me(), e);
        // One frame is enough to handle the input, so what was spawned can be read right after
        // this returns.
        Frames(1);
    }
    // Copies in the order of posting, with cancellations among them, so the first entry is the
    // first spawn and back() the latest event.
    std::vector<GameEventEntity> Entities() {
        std::vector<GameEventEntity> out;
        for (auto& e : arbiter->LastUpdatedGameRoomData()->gameEvents)
            if (e->type == GameEventType::Entity) out.push_back(*e->Parse<GameEventEntity>());
        return out;
    }
    std::vector<GameEventPlayerEffect> Effects(const std::string& uid) {
        std::vector<GameEventPlayerEffect> out;
        for (auto& e : arbiter->LastUpdatedGameRoomData()->gameEvents)
            if (e->type == GameEventType::PlayerEffect)
                if (auto p = e->Parse<GameEventPlayerEffect>(); p->playerUid == uid) out.push_back(*p);
        return out;
    }
    // The reference points into the running match's settings and must not be kept across
    // ShutDown(). The id must be known, since the result is dereferenced unchecked.
    const Skills::SkillBaseSettings& Settings(SkillId id) { return *SkillManager::Instance()->Get(id); }
    Player* caster = nullptr;
};

TEST_F(SkillsTest, EveryCharactersSkillHasItsSettings) {
    OpenWith(CharacterId::Bomber);
    for (auto id : CharacterManager::Instance()->CharacterIds)
        EXPECT_TRUE(SkillManager::Instance()->Get(CharacterManager::Instance()->GetCharacterSettings(id)->skillId));
}

TEST_F(SkillsTest, RootIsRefusedByInvincibilityAndShieldAndEndsStealth) {
    OpenWith(CharacterId::Bomber);
    Player* foe = pilot("_ai_player_Foe");
    for (PlayerEffectId guard : {PlayerEffectId::Invincibility, PlayerEffectId::Shield}) {
        foe->AddEffect(std::make_shared<PlayerEffectInstance>(guard, 5.0f, foe->uid));
        // Counted after the guard went on, so that events about the guard itself don't blur the
        // comparison.
        const auto before = Effects(foe->uid).size();
        foe->AddEffect(std::make_shared<PlayerEffectInstance>(PlayerEffectId::Root, 2.0f, me()));
        EXPECT_FALSE(foe->HasEffect(PlayerEffectId::Root));
        EXPECT_EQ(Effects(foe->uid).size(), before);  // nothing posted
        // Removed so that the second guard is tested without the first.
        foe->RemoveEffect(guard, true);
    }
    foe->AddEffect(std::make_shared<PlayerEffectInstance>(PlayerEffectId::Stealth, 5.0f, foe->uid));
    const auto before = Effects(foe->uid).size();
    foe->AddEffect(std::make_shared<PlayerEffectInstance>(PlayerEffectId::Root, 2.0f, me()));
    auto after = Effects(foe->uid);
    // Root posts two events here, and the order counts: Stealth is taken off before Root goes on.
    ASSERT_EQ(after.size(), before + 2);
    EXPECT_EQ(after[before].effectType, PlayerEffectId::Stealth);
    EXPECT_TRUE(after[before].IsRemoval());
    EXPECT_EQ(after[before + 1].effectType, PlayerEffectId::Root);
    EXPECT_FALSE(foe->HasEffect(PlayerEffectId::Stealth));

    // A shorter refresh keeps the time left but still reports the shorter time.
    foe->AddEffect(std::make_shared<PlayerEffectInstance>(PlayerEffectId::Root, 0.5f, me()));
    EXPECT_FLOAT_EQ(foe->effects.at(PlayerEffectId::Root)->durationInSec, 2.0f);
    EXPECT_FLOAT_EQ(Effects(foe->uid).back().durationInSec, 0.5f);
}

TEST_F(SkillsTest, BombsLandAroundTheCasterFromPlusZClockwise) {
    OpenWith(CharacterId::Bomber);
    caster->bodyTransform().SetLocalEulerAngles({0, 123, 0});  // facing does not matter
    Cast({0, 0, 0});
    EXPECT_EQ(caster->skillGauge, 0.0f);
    EXPECT_EQ(caster->stats->skillUsed, 1);
    auto spawned = Entities();
    const auto& s = Settings(SkillId::Bomb);
    ASSERT_EQ(spawned.size(), static_cast<std::size_t>(s.bombCount));
    ASSERT_EQ(s.bombCount, 4);
    // Four bombs are 90 degrees apart: +z, +x, -z, -x. They ignore the yaw of 123 set above.
    const glm::vec3 expected[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        auto bomb = spawned[static_cast<std::size_t>(i)].ParseObject<GameObjectBomb>();
        ASSERT_TRUE(bomb);
        // No offset is needed because the caster stands at the origin.
        EXPECT_NEAR(glm::length(bomb->end - expected[i] * s.bombPlaceRadius), 0.0f, 1e-3f) << i;
        EXPECT_EQ(bomb->owner, me());
    }
    // A foe at a landing point is knocked out when the bomb arrives; the mate is spared.
    PlacePilot("_ai_player_Foe", {s.bombPlaceRadius, 0, 0});
    PlacePilot("_ai_player_Mate", {0, 0, s.bombPlaceRadius});
    Seconds(1.0f);
    EXPECT_EQ(pilot("_ai_player_Foe")->playerState(), PlayerState::Die);
    EXPECT_NE(pilot("_ai_player_Mate")->playerState(), PlayerState::Die);
    EXPECT_TRUE(match->skillObjects.empty());
}

TEST_F(SkillsTest, AnEmpLandsNoFartherThanItsReachAndRoots) {
    OpenWith(CharacterId::Fighter);
    const auto& s = Settings(SkillId::Emp);
    Cast({200, 0, 0});
    auto emp = Entities().back().ParseObject<GameObjectEmp>();
    ASSERT_TRUE(emp);
    // A target 200 away is pulled back along the same line, which leaves x at the reach and z at
    // 0.
    EXPECT_NEAR(emp->end.x, s.maxDistanceFromPlayer, 1e-3f);
    EXPECT_NEAR(emp->end.z, 0.0f, 1e-3f);
    PlacePilot("_ai_player_Foe", emp->end);
    Seconds(2.0f);
    EXPECT_TRUE(pilot("_ai_player_Foe")->HasEffect(PlayerEffectId::Root));

    caster->skillGauge = caster->maxSkillGauge();
    // About 7.07 from the caster, which is within reach, so the target is kept as it is.
    Cast({5, 0, 5});
    auto nearer = Entities().back().ParseObject<GameObjectEmp>();
    EXPECT_NEAR(glm::length(nearer->end - glm::vec3(5, 0, 5)), 0.0f, 1e-3f);
}

TEST_F(SkillsTest, AnEmpAimedAtTheCasterGoesOffAtOnce) {
    OpenWith(CharacterId::Fighter);
    PlacePilot("_ai_player_Foe", {1, 0, 0});
    Frames(1);
    // A target at distance zero gives neither a direction nor a flight time, and the cast must
    // still count and take effect.
    Cast(caster->bodyTransform().position());
    ASSERT_EQ(Entities().size(), 1u);
    EXPECT_EQ(caster->skillGauge, 0.0f);
    Frames(2);
    EXPECT_TRUE(match->skillObjects.empty());  // no danger zone left behind
    EXPECT_TRUE(pilot("_ai_player_Foe")->HasEffect(PlayerEffectId::Root));
}

TEST_F(SkillsTest, ABlitzStopsShortOfAWallAndIsRefusedNextToOne) {
    OpenWith(CharacterId::Jumper);
    const float range = caster->collideRange();
    Cast({200, 0, 0});  // across the right wall at x = 50
    // The centre stops one collideRange before the wall, so the hull just touches it.
    EXPECT_NEAR(caster->bodyTransform().position().x, 50.0f - range, 1e-3f);
    EXPECT_TRUE(caster->HasEffect(PlayerEffectId::Blitz));
    // Lets the first blitz run out before the next cast.
    Seconds(1.0f);

    caster->skillGauge = caster->maxSkillGauge();
    Cast({10, 0, -5});  // wall only behind the target
    EXPECT_NEAR(caster->bodyTransform().position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(caster->bodyTransform().position().z, -5.0f, 1e-3f);
    Seconds(1.0f);

    // Pressed against the wall (the body can't get nearer than its own radius; the check allows it).
    PlacePilot(me(), {50.0f - range * 0.5f, 0, 0});
    caster->skillGauge = caster->maxSkillGauge();
    // Called directly instead of through Cast(), so no frame passes that could charge the gauge or
    // push the body off the wall.
    caster->UseSkill({80, 0, 0});
    EXPECT_FLOAT_EQ(caster->skillGauge, caster->maxSkillGauge());  // not used
    EXPECT_TRUE(caster->HasEffect(PlayerEffectId::Blitz));         // but frozen all the same
}

TEST_F(SkillsTest, ALaserKillsEnemiesNearItsBeamAndIsCancelledByItsCastersDeath) {
    OpenWith(CharacterId::Cruiser);
    const auto& s = Settings(SkillId::Laser);
    const float warnSeconds = s.warnDurationInSec;  // the settings go with the match's shutdown below
    Player* foe = pilot("_ai_player_Foe");
    Player* mate = pilot("_ai_player_Mate");
    // The foe's own radius reaches into the beam. With a width of 4 and a range of 2, the centre
    // is 3.5 off the line and the hull reaches in to 1.5, inside the edge at 2.
    PlacePilot("_ai_player_Foe", {30, 0, s.width / 2 + foe->collideRange() - 0.5f});  // just outside the box
    PlacePilot("_ai_player_Mate", {20, 0, 0});                                        // on the line
    Frames(1);
    Cast({1, 0, 0});
    EXPECT_TRUE(caster->HasEffect(PlayerEffectId::RootedChanneling));
    ASSERT_EQ(Entities().size(), 1u);
    EXPECT_TRUE(Entities()[0].enable);
    EXPECT_EQ(match->skillObjects.size(), 1u);
    // While the warning runs, points along the line count as dangerous although nothing has been
    // fired yet.
    EXPECT_TRUE(match->skillObjects[0]->IsInWarn({25, 0, 0}, 0.1f));
    Seconds(s.warnDurationInSec + 0.2f);
    EXPECT_EQ(foe->playerState(), PlayerState::Die);
    EXPECT_NE(mate->playerState(), PlayerState::Die);
    EXPECT_TRUE(match->skillObjects.empty());

    // Cast again and die during the warning: cancelled, announced, nobody hit.
    ShutDown();
    OpenWith(CharacterId::Cruiser);
    PlacePilot("_ai_player_Foe", {30, 0, 0});
    Frames(1);
    Cast({1, 0, 0});
    // Killed by nobody, so only the caster's death itself can cancel the laser.
    caster->TryKill(nullptr);
    Seconds(warnSeconds + 0.2f);
    auto spawned = Entities();
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_FALSE(spawned[1].enable);
    // The cancellation repeats the id of the spawn with enable off, which is how a receiver can
    // tell which laser to remove.
    EXPECT_EQ(spawned[1].entityId, spawned[0].entityId);
    EXPECT_NE(pilot("_ai_player_Foe")->playerState(), PlayerState::Die);
}

TEST_F(SkillsTest, AShieldMirrorsAFreeBallPushesARestingOneAndLetsAHeldOnePass) {
    OpenWith(CharacterId::Defender);
    Cast({0, 0, 0});
    ASSERT_TRUE(caster->HasEffect(PlayerEffectId::Shield));
    // Borrowed from the effect, which owns the bubble; don't use it once the Shield is removed.
    auto* bubble = caster->effects.at(PlayerEffectId::Shield)->effectObject.get();
    ASSERT_NE(bubble, nullptr);
    auto* shield = bubble->GetComponent<PlayerEffect::ShieldInstance>();
    ASSERT_NE(shield, nullptr);
    const glm::vec3 s = bubble->transform().position();

    // Head-on from +x at 45 degrees: leaves mirrored about the surface normal.
    auto head = shield->DeflectedDirection(s + glm::vec3(3, 0, 0), glm::vec3(-10, 0, -10));
    ASSERT_TRUE(head);
    // The ball comes in along (-1, -1) and the surface normal is +x, so x flips and z stays:
    // (0.707, -0.707). The result's y is the world's z.
    EXPECT_NEAR(head->x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(head->y, -std::sqrt(0.5f), 1e-4f);
    // A ball at rest has nothing to mirror, so it is pushed straight out from the centre, here
    // towards -z.
    auto rest = shield->DeflectedDirection(s + glm::vec3(0, 0, -2), glm::vec3(0.0f));
    ASSERT_TRUE(rest);
    EXPECT_NEAR(rest->y, -1.0f, 1e-5f);

    // A real ball flying in comes back out as the shielded pilot's shot.
    PlacePilot("_ai_player_Foe", {-40, 0, 25});
    ShootBallFrom("_ai_player_Foe", {25, 0, 0}, {-1, 0});
    Seconds(0.5f);
    // The foe shot this ball, but the deflection makes the shielded pilot its shooter.
    EXPECT_EQ(ball->capturedByUid, me());
    EXPECT_GT(ball->velocity().x, 0.0f);
    EXPECT_NE(caster->playerState(), PlayerState::Die);

    caster->RemoveEffect(PlayerEffectId::Shield, true);
    Frames(1);
    EXPECT_EQ(engine::GameObject::Find("ShieldBubble"), nullptr);
}

}  // namespace
}  // namespace Velkor
