#include "ai/ai_player_base.h"

#include "arbiter/game_arbiter.h"
#include "arbiter/records/player_input_events.h"
#include "core/math/math.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/task/scheduler.h"
#include "engine/time/time.h"
#include "engine/util/random.h"
#include "match/arena/goal.h"
#include "match/arena/map_manager.h"
#include "match/ball/ball.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"
#include "pilot/skills/skill_object_base.h"
#include "rules/skills/skill_manager.h"

#include <algorithm>
#include <cmath>

namespace Velkor {
namespace {

glm::vec3 Flat(glm::vec2 heading) { return {heading.x, 0.0f, heading.y}; }

}  // namespace

GameManager* AIPlayerBase::gameManager() const { return player ? player->gameManager : nullptr; }

void AIPlayerBase::Awake() { player = gameObject().GetComponent<Player>(); }

// Out-of-range requests are normal, since a level strategy adds its bias without checking: -2
// becomes 1 and 40 becomes 35.
void AIPlayerBase::SetAiLevel(int level) { aiLevel_ = std::clamp(level, MinLevel, MaxLevel); }

// The level as a share of maxLevel, capped at 1: level 10 gives 0.5 against 20 and 1 against 5.
// The inner max keeps a maxLevel of 0 from dividing by zero.
float AIPlayerBase::AiLevelRatio(int maxLevel) const {
    return std::min(1.0f, static_cast<float>(aiLevel_) / static_cast<float>(std::max(1, maxLevel)));
}

// Level 10 decides every 0.55 seconds; from level 20 on the interval stays at 0.1.
float AIPlayerBase::DecisionInterval() const { return AiLevelRatioReverse(20) * 0.9f + 0.1f; }

void AIPlayerBase::Start() {
    engine::TaskOwnerScope owner(this);
    loop_ = DecisionLoop();
}

engine::Task<void> AIPlayerBase::DecisionLoop() {
    try {
        if (sendsReady) co_await GameArbiter::InMatch().AddPlayerInputEvent(player->uid, PlayerInputEventReady{});
        while (true) {
            if (player && !player->CanPlay()) {
                co_await engine::WaitForSeconds{0.1};
                continue;
            }
            decisionData.Prepare();
            UpdateCommonCondition();
            UpdateDecisionData();
            if (auto item = decisionData.PickNext()) DoAction(*item);
            co_await engine::WaitForSeconds{DecisionInterval()};
        }
    } catch (const engine::TaskCancelled&) {
        throw;  // the pilot went away with its match
    } catch (const std::exception& e) {
        engine::Log::Error("[AIPlayer:DecisionLoop] {0}", e.what());
    }
}

void AIPlayerBase::Update() { Steer(); }

void AIPlayerBase::Steer() {
    if (!player) return;
    // Comes before the CanPlay check so that a held capture is let go even when the pilot can no
    // longer play.
    if (pressedCapture && !player->CanCapture()) ReleaseCapture();
    if (!player->CanPlay()) return;
    const glm::vec2 dir = player->direction();
    const float h = Math::Vector2toDegree(dir);
    // Once the pilot really faces the target nothing more is sent. Clearing prevTargetAngle makes
    // the next turn start from the pilot's actual heading.
    if ((dir.x != 0.0f || dir.y != 0.0f) && std::abs(h - targetAngle) < 1e-3f) {
        prevTargetAngle.reset();
        return;
    }
    // During a turn the steps build on the last heading sent, not on the pilot's own, so the turn
    // goes on even if the pilot follows late.
    if (!prevTargetAngle) prevTargetAngle = h;
    // Along the shorter arc, at most 360 degrees per second.
    float delta = std::fmod(targetAngle - *prevTargetAngle, 360.0f);
    // From 350 to 10 the raw difference is -340, which becomes +20; from 10 to 350 it is 340 and
    // becomes -20. At most one of the two corrections applies.
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    const float maxStep = engine::time().deltaTime * 360.0f;
    *prevTargetAngle += std::clamp(delta, -maxStep, maxStep);
    GameArbiter::InMatch().SetPlayerInputDirection(player->uid, Math::DegreeToVector2(*prevTargetAngle));
}

void AIPlayerBase::UpdateCommonCondition() {
    auto& c = decisionData.condition;
    c.aiPlayer = player;
    GameManager* match = gameManager();
    const glm::vec3 p = player->bodyTransform().position();
    c.distanceFromBall = match && match->ball ? match->ball->DistanceFrom(p) : 0.0f;
    // Distances in capture ranges let the mode rules use the same thresholds whatever the range: 6
    // away with a range of 2 is 3 units. The range must not be zero.
    c.distanceFromBallInCaptureUnit = c.distanceFromBall / player->captureRange();
    // Cleared before the early return, so an enemy from an earlier step is never mistaken for a
    // present one.
    c.closestEnemy = {};
    if (!match) return;
    auto [enemy, distance] = match->GetClosestEnemyAndDistance(player);
    if (enemy) c.closestEnemy = {true, enemy, distance / player->captureRange(), distance};
}

// Sets only targetAngle; Steer does the turning. The error is scaled by the level: a randomRange
// of 10 means up to 5 degrees either way at level 10 and none from level 20.
void AIPlayerBase::DirectionTo(glm::vec3 dir, float randomRange) {
    const float u = engine::Random::Range(-randomRange, randomRange);
    targetAngle = std::fmod(Math::Vector2toDegree({dir.x, dir.z}) + u * AiLevelRatioReverse(20), 360.0f);
}

// Unlike DirectionTo this spread ignores the level, since it serves deliberate variety. A range of
// 180 covers the full circle.
glm::vec2 AIPlayerBase::RandomDirectionTo(glm::vec2 dir, float range) const {
    const float u = engine::Random::Range(-range, range);
    return Math::DegreeToVector2(std::fmod(Math::Vector2toDegree(dir) + u, 360.0f));
}

// Anything but a Blue pilot, a null one included, is treated as Red here and in GetEnemyGoal.
Goal* AIPlayerBase::GetOurGoal(const Player* pilot) const {
    GameManager* m = gameManager();
    if (!m) return nullptr;
    return pilot && pilot->teamId == Team::Blue ? m->blueGoal : m->redGoal;
}

Goal* AIPlayerBase::GetEnemyGoal(const Player* pilot) const {
    GameManager* m = gameManager();
    if (!m) return nullptr;
    return pilot && pilot->teamId == Team::Blue ? m->redGoal : m->blueGoal;
}

void AIPlayerBase::DoAction(const ActionWeightItem& item) {
    if (player && !player->CanPlay()) return;
    GameManager* m = gameManager();
    if (!m || !m->ball) return;
    Ball& ball = *m->ball;
    // While Shooting, aim is taken from the ball instead of the body, so the heading lies on the
    // line from the ball to the target.
    const glm::vec3 s = player->playerState() == PlayerState::Shooting ? ball.transform().position() : player->bodyTransform().position();
    auto toward = [&](glm::vec3 x) { DirectionTo(x - s, 10.0f); };
    const auto& enemy = decisionData.condition.closestEnemy;
    // The zero position is a mere placeholder; the cases that use enemyPos test enemy.exists
    // first.
    const glm::vec3 enemyPos = enemy.exists ? enemy.enemy->bodyTransform().position() : glm::vec3(0.0f);
    switch (item.action) {
        case ActionType::DirectionToRandom: DirectionTo(Flat(RandomDirectionTo({0, 1}, 180.0f)), 10.0f); break;
        case ActionType::DirectionToBall: toward(ball.transform().position()); break;
        case ActionType::DirectionAwayBall: {
            const glm::vec3 d = s - ball.transform().position();
            DirectionTo(d, 10.0f);
            // The skill gets the exact direction, without the random error that DirectionTo adds
            // to the steering.
            if (item.urgent) UseUrgentSkill({d.x, d.z});
            break;
        }
        case ActionType::DirectionToEnemy:
            if (enemy.exists) toward(enemyPos);
            break;
        // When no bounce point is found the previous targetAngle stays in force.
        case ActionType::DirectionToEnemyBounce:
            if (enemy.exists && m->map)
                if (auto b = m->map->CalculateBouncePoint(s, enemyPos)) toward(*b);
            break;
        case ActionType::DirectionAwayEnemy:
            if (enemy.exists) DirectionTo(s - enemyPos, 10.0f);
            break;
        case ActionType::DirectionToEnemyGoal:
            if (Goal* g = GetEnemyGoal(player)) toward(g->transform().position());
            break;
        case ActionType::DirectionToEnemyGoalBounce:
            if (Goal* g = GetEnemyGoal(player); g && m->map)
                if (auto b = m->map->CalculateBouncePoint(s, g->transform().position())) toward(*b);
            break;
        case ActionType::DirectionToEnemyGoalRandom:
            if (Goal* g = GetEnemyGoal(player)) {
                const glm::vec3 d = g->transform().position() - s;
                DirectionTo(Flat(RandomDirectionTo({d.x, d.z}, 90.0f)), 10.0f);
            }
            break;
        case ActionType::DirectionToOurGoal:
            if (Goal* g = GetOurGoal(player)) {
                const glm::vec3 d = g->transform().position() - s;
                toward(g->transform().position());
                if (item.urgent) UseUrgentSkill({d.x, d.z});
            }
            break;
        case ActionType::DirectionToEnemyGoalPost:
            if (Goal* g = GetEnemyGoal(player)) {
                auto* post = engine::Random::Value() > 0.5f ? g->goalFarPost : g->goalNearPost;
                if (post) toward(post->transform().position());
            }
            break;
        case ActionType::DirectionToOurGoalPost:
            if (Goal* g = GetOurGoal(player)) {
                auto* post = engine::Random::Value() > 0.5f ? g->goalFarPost : g->goalNearPost;
                if (post) {
                    const glm::vec3 d = post->transform().position() - s;
                    toward(post->transform().position());
                    if (item.urgent) UseUrgentSkill({d.x, d.z});
                }
            }
            break;
        // The arena's centre is taken to be the world origin, so the way there is simply -s.
        case ActionType::DirectionToCenter: DirectionTo(-s, 10.0f); break;
        case ActionType::DirectionAwayDanger: {
            const glm::vec2 d = GetOutOfDangerDirection();
            // A zero vector means that no probed spot was free of danger; the pilot then keeps its
            // heading. The error range is 2 instead of 10 because a sloppy turn could miss the
            // free spot.
            if (d != glm::vec2(0.0f)) {
                DirectionTo(Flat(d), 2.0f);
                if (item.urgent) UseUrgentSkill(d);
            }
            break;
        }
        case ActionType::Capture: {
            // A team-mate's fresh shot is left alone.
            if (!ball.capturedByUid.empty() && ball.capturedByUid != player->uid) {
                Player* owner = m->GetPlayer(ball.capturedByUid);
                if (owner && !player->IsEnemyAganist(owner) && ball.movingElapsedTime < 1.0f) break;
            }
            toward(ball.transform().position());
            PressCapture();
            break;
        }
        case ActionType::ReleaseCapture: ReleaseCapture(); break;
        case ActionType::Skill: UseSkill(); break;
        default: engine::Log::Error("[AIPlayer] unknown action:{0}", engine::EnumToString(item.action)); break;
    }
}

void AIPlayerBase::PressCapture() {
    PlayerInputEventCapture e;
    e.capture = true;
    GameArbiter::InMatch().AddPlayerInputEvent(player->uid, e);
    // Remembered so that Steer can release the capture as soon as the pilot may no longer capture.
    pressedCapture = true;
}

void AIPlayerBase::ReleaseCapture() {
    PlayerInputEventCapture e;
    e.capture = false;
    GameArbiter::InMatch().AddPlayerInputEvent(player->uid, e);
    pressedCapture = false;
}

void AIPlayerBase::SendSkill(glm::vec3 target) {
    PlayerInputEventSkill e;
    e.target = target;
    GameArbiter::InMatch().AddPlayerInputEvent(player->uid, e);
}

bool AIPlayerBase::GoodToUseSkill() const {
    if (!player->CanUseSkill()) return false;
    const auto& enemy = decisionData.condition.closestEnemy;
    auto* skills = SkillManager::Instance();
    switch (player->skillId()) {
        case Skills::SkillId::Laser: return enemy.exists;
        case Skills::SkillId::Emp:
            // The reach is stretched by a fifth, so with a limit of 5 an enemy at 6 still counts.
            return enemy.exists && skills && skills->emp && enemy.distance <= 1.2f * skills->emp->maxDistanceFromPlayer;
        case Skills::SkillId::Bomb:
            return enemy.exists && skills && skills->bomb && enemy.distance <= 1.2f * skills->bomb->bombPlaceRadius;
        // A random use of Blitz gets rarer with the level: half the checks pass at level 10, none
        // from level 20. Stronger pilots keep it for UseUrgentSkill.
        case Skills::SkillId::Blitz: return engine::Random::Value() < AiLevelRatioReverse(20);
        default: return true;
    }
}

void AIPlayerBase::UseSkill() {
    auto* skills = SkillManager::Instance();
    auto settings = skills ? skills->Get(player->skillId()) : nullptr;
    if (!player->CanUseSkill() || !settings) return;
    // Handled ahead of the input types because it needs no enemy: the jump goes in a random
    // direction.
    if (settings->id == Skills::SkillId::Blitz) {
        UseBlitzSkill(RandomDirectionTo({0, 1}, 180.0f));
        return;
    }
    const auto& enemy = decisionData.condition.closestEnemy;
    switch (settings->inputType) {
        case Skills::SkillInputType::TargetArea: {
            if (!enemy.exists) return;
            // The aim may be off by up to c on each axis: 5 at level 10, 0 from level 20.
            const float c = AiLevelRatioReverse(20) * 10.0f;
            const glm::vec3 target = enemy.enemy->bodyTransform().position() +
                                     glm::vec3(engine::Random::Range(-c, c), 0.0f, engine::Random::Range(-c, c));
            SendSkill(target);
            break;
        }
        case Skills::SkillInputType::Directional: {
            if (!enemy.exists) return;
            const glm::vec3 d = enemy.enemy->bodyTransform().position() - player->bodyTransform().position();
            const glm::vec2 heading = RandomDirectionTo({d.x, d.z}, AiLevelRatioReverse(20) * 10.0f);
            // For a directional skill the event's target carries a heading, not a position in the
            // arena.
            SendSkill(Flat(heading));
            break;
        }
        case Skills::SkillInputType::Immediate: SendSkill(glm::vec3(0.0f)); break;
    }
}

void AIPlayerBase::UseUrgentSkill(glm::vec2 dir) {
    if (!player->CanUseSkill()) return;
    // The counterpart of the Blitz chance in GoodToUseSkill: level 10 reacts half the time, level
    // 20 and above without fail.
    if (engine::Random::Value() < AiLevelRatioReverse(20)) return;
    if (player->skillId() == Skills::SkillId::Blitz) UseBlitzSkill(dir);
}

void AIPlayerBase::UseBlitzSkill(glm::vec2 dir) {
    auto* skills = SkillManager::Instance();
    // A zero direction has to stop here, as normalizing it would yield no usable numbers.
    if (!skills || !skills->blitz || glm::length(dir) <= 0.0f) return;
    const float radius = skills->blitz->radius;
    const glm::vec3 p = player->bodyTransform().position();
    const glm::vec3 u = glm::normalize(Flat(dir));
    glm::vec3 landing = p + u * radius;
    auto* map = MapManager::Instance();
    if (auto hit = map ? map->GetWallHitData(p, dir) : std::nullopt; hit && hit->distance < radius) {
        // A wall nearer than the radius shortens the jump to the hit point. With a radius of 5 and
        // a wall at 3 the pilot lands at 3, but one already within collideRange of the wall keeps
        // the skill.
        if (hit->distance <= player->collideRange()) return;
        landing = hit->point;
    }
    SendSkill(landing);
}

bool AIPlayerBase::IsInDanger(glm::vec3 point) const {
    if (player->IsInvincible()) return false;
    GameManager* m = gameManager();
    if (!m) return false;
    for (SkillObjectBase* o : m->skillObjects)
        if (o && o->IsInWarn(point, player->captureRange())) return true;
    return false;
}

// Tries 20 spots, nearest ring first, and in each ring ahead, to both sides, then behind. Heading
// 30 at distance 5 probes 30, 120, -60 and 210 degrees, and the first spot out of danger wins. A
// zero result means none was found.
glm::vec2 AIPlayerBase::GetOutOfDangerDirection() const {
    const glm::vec3 p = player->bodyTransform().position();
    const float h0 = Math::Vector2toDegree(player->DirectionOrForward());
    for (float b : {5.0f, 10.0f, 15.0f, 20.0f, 25.0f})
        for (float offset : {0.0f, 90.0f, -90.0f, 180.0f}) {
            const glm::vec2 d = Math::DegreeToVector2(h0 + offset);
            const glm::vec3 probe(p.x + d.x * b, 0.0f, p.z + d.y * b);
            if (!IsInDanger(probe)) return d;
        }
    return glm::vec2(0.0f);
}

}  // namespace Velkor
