/*
 * Turns the state of the match into weighted actions, one rule set per game mode. On each decision
 * step the base class has already filled in the condition; UpdateDecisionData looks at the pilot's
 * state, then at the ball, and adds candidates from which the base class picks one. Many weights
 * grow with the level, so weak pilots wander while strong ones act with purpose. The
 * last-man-standing and team rules end with AddDangerRule, which has to come last because it
 * measures itself against the weights already added.
 */
#include "ai/ai_player_modes.h"

#include "core/math/math.h"
#include "engine/physics/physics.h"
#include "match/arena/goal.h"
#include "match/ball/ball.h"
#include "match/game_manager.h"
#include "pilot/player/player.h"

#include <algorithm>

namespace Velkor {
namespace {

// How the ball stands towards one particular pilot, so the same ball can be Free for one and
// Neither for another.
enum class BallSituation {
    Free,
    Held,
    Neither
};

BallSituation Situation(const Ball& ball, const Player* p) {
    // Asked first, so a ball this pilot may capture counts as Free whatever its state.
    if (ball.canCapture(p)) return BallSituation::Free;
    if (ball.ballState == BallState::Captured) return BallSituation::Held;
    return BallSituation::Neither;
}

// Squaring a closeness between 0 and 1 keeps a weight low at a distance and lets it climb steeply
// near the ball: 0.5 gives 0.25.
float Sq(float x) { return x * x; }

// Ray against a box volume: the box is taken into its local frame and slab-tested.
bool RayHitsBox(const BoxVolume& box, glm::vec3 origin, glm::vec3 dir, float maxDistance) {
    glm::vec3 o = origin, d = dir;
    // Without a transform the box's center and size are taken as world coordinates.
    if (box.transform) {
        o = box.transform->InverseTransformPoint(origin);
        // Transforming two points and subtracting cancels the translation but keeps rotation and
        // scale.
        d = box.transform->InverseTransformPoint(origin + dir) - o;
        const float len = glm::length(d);
        if (len <= 0.0f) return false;
        // The reach has to be measured in local units too. In a box scaled by 2 a unit direction
        // shrinks to 0.5, so a reach of 100 becomes 50.
        maxDistance *= len;
        d /= len;
    }
    o -= box.center;
    const glm::vec3 half = box.size * 0.5f;
    // Starting tmin at 0 discards boxes behind the origin, while an origin inside the box counts
    // as a hit.
    float tmin = 0.0f, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces can't be divided by its direction; it can only hit
        // if the origin already lies between them.
        if (std::abs(d[i]) < 1e-8f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The ray hits only while the spans of all axes overlap. With a half size of 1, an origin
        // at -5 and direction 1, this axis allows 4 to 6.
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

// The skill item: offered whenever the skill is worth using now.
void AddSkillItem(AIPlayerBase& ai) {
    // The weight reaches its full 5 at level 10; level 5 gives 2.5. GoodToUseSkill may roll a
    // random number, so the item can come and go between steps in the same situation.
    if (ai.GoodToUseSkill()) ai.decisionData.actionWeights.Add(ActionType::Skill, ai.AiLevelRatio(10) * 5.0f);
}

// What a pilot does when nothing in particular is going on; team players wander less.
void AddCommonSet(AIPlayerBase& ai, float randomWeight) {
    auto& w = ai.decisionData.actionWeights;
    w.Add(ActionType::DirectionToRandom, randomWeight);
    w.Add(ActionType::DirectionToBall, 1);
    w.Add(ActionType::DirectionAwayBall, 1);
    w.Add(ActionType::DirectionAwayEnemy, 1);
    // Recent trouble with walls pulls the pilot inward: a wallHitWeight of 0.5 raises this from 1
    // to 3.5.
    w.Add(ActionType::DirectionToCenter, 1 + ai.player->wallHitWeight * 5);
    AddSkillItem(ai);
}

}  // namespace

// Must be called after the other weights are in, since its own is a multiple of their total. With
// a total of 10, fleeing gets 20 at level 10 and 40 from level 20. The item is urgent, so DoAction
// may also spend a Blitz on it.
void AddDangerRule(AIPlayerBase& ai) {
    auto& weights = ai.decisionData.actionWeights;
    if (ai.IsInDanger(ai.player->bodyTransform().position()) && ai.player->CanMove())
        weights.Add(ActionType::DirectionAwayDanger, weights.Total() * ai.AiLevelRatio(20) * 4.0f, true);
}

void AIPlayerLMS::UpdateDecisionData() {
    auto& w = decisionData.actionWeights;
    const auto& c = decisionData.condition;
    GameManager* m = gameManager();
    if (!m || !m->ball) return;
    const float D = c.distanceFromBall, cu = c.distanceFromBallInCaptureUnit, R = player->captureRange();
    const float W = player->wallHitWeight;
    const auto& enemy = c.closestEnemy;
    auto skillItem = [this] { AddSkillItem(*this); };
    auto commonSet = [this] { AddCommonSet(*this, 2.0f); };
    switch (player->playerState()) {
        case PlayerState::Idle:
            switch (Situation(*m->ball, player)) {
                case BallSituation::Free:
                    // In reach of the ball the choice is between dodging and catching. Both weigh
                    // 1 at level 3, while at level 30 catching weighs 10 to 1.
                    if (D <= R) {
                        w.Add(ActionType::DirectionAwayBall, 1);
                        w.Add(ActionType::Capture, AiLevelRatio(30) * 10);
                    } else if (cu < 3) {
                        w.Add(ActionType::DirectionToRandom, 2);
                        w.Add(ActionType::DirectionToBall, 1);
                        w.Add(ActionType::DirectionAwayBall, 1);
                        // The urge to catch grows as the ball nears. At level 10 and 1.5 units it
                        // is 1 + 0.25 * 50 * 0.5 = 7.25; at 3 units it falls to 1.
                        w.Add(ActionType::Capture, 1 + Sq(1 - cu / 3) * 50 * AiLevelRatio(20));
                        if (W > 0) w.Add(ActionType::DirectionToCenter, W * 5);
                        skillItem();
                    } else {
                        w.Add(ActionType::DirectionToRandom, 2);
                        w.Add(ActionType::DirectionToBall, 1);
                        // Backing off weighs 5 with the enemy at distance 0, 3 at one unit, and
                        // nears 1 at two units, where the item drops out.
                        if (enemy.exists && enemy.distanceInCaptureUnit < 2)
                            w.Add(ActionType::DirectionAwayEnemy, (1 - 0.5f * enemy.distanceInCaptureUnit) * 4 + 1);
                        w.Add(ActionType::DirectionToCenter, 1 + W * 5);
                        skillItem();
                    }
                    break;
                case BallSituation::Held:
                    // Someone holds the ball, so distance is what counts. At level 15 and 2.5
                    // units fleeing weighs 1 + 0.25 * 20 = 6, and it is urgent enough for a Blitz.
                    // From 5 units on this branch adds nothing.
                    if (cu < 5) {
                        w.Add(ActionType::DirectionAwayBall, 1 + Sq(1 - cu / 5) * 20 * AiLevelRatio(15), true);
                        w.Add(ActionType::DirectionToRandom, 2);
                        if (W > 0) w.Add(ActionType::DirectionToCenter, W * 5);
                        skillItem();
                    }
                    break;
                case BallSituation::Neither: commonSet(); break;
            }
            break;
        case PlayerState::Capturing:
            w.Add(ActionType::DirectionToBall, AiLevelRatio(5) * 10);
            w.Add(ActionType::DirectionToRandom, 1);
            // With the ball more than three capture ranges away, giving up the capture becomes an
            // option.
            if (D > 3 * R) w.Add(ActionType::ReleaseCapture, 1);
            break;
        case PlayerState::Shooting:
            // From level 20 aiming weighs 30 against 10 for letting go and 3 for a random turn. At
            // level 1 that is 1.5, 0.5 and 3, so the random turn leads.
            w.Add(ActionType::DirectionToEnemy, AiLevelRatio(20) * 30);
            w.Add(ActionType::DirectionToRandom, 3);
            w.Add(ActionType::ReleaseCapture, AiLevelRatio(20) * 10);
            break;
        case PlayerState::CaptureCooltime:
        case PlayerState::ShootCooltime: commonSet(); break;
        // Other states leave without AddDangerRule, so no escape is offered in them.
        default: return;
    }
    AddDangerRule(*this);
}

// Rates how much the ball endangers the pilot's own goal; the flag marks the case that justifies
// an urgent skill.
std::pair<float, bool> AIPlayerTS::RateThreat() const {
    GameManager* m = gameManager();
    Goal* ours = GetOurGoal(player);
    if (!m || !m->ball || !ours) return {0.0f, false};
    const float R = player->captureRange();
    const glm::vec3 ballPos = m->ball->transform().position();
    const glm::vec3 post = ours->goalFarPost ? ours->goalFarPost->transform().position() : ours->transform().position();
    // Rises from 0 at five capture ranges to 1 at one range. With R = 2 a ball 10 away gives 0, 6
    // away 0.5, and 2 or less 1.
    float t = std::clamp((5 * R - glm::length(ballPos - post)) / (4 * R), 0.0f, 1.0f);
    const glm::vec3 v = m->ball->velocity();
    // A ball whose path crosses the goal volume outranks mere closeness, however far off it is
    // within 100. The length test has to come first, as a resting ball has no direction to
    // normalize.
    if (glm::length(v) > 0.0f && RayHitsBox(ours->boxColliderForTest, ballPos, glm::normalize(v), 100.0f)) return {2.0f, true};
    return {t, false};
}

void AIPlayerTS::UpdateDecisionData() {
    auto& w = decisionData.actionWeights;
    const auto& c = decisionData.condition;
    GameManager* m = gameManager();
    if (!m || !m->ball) return;
    // T enlarges the pull towards the own goal posts throughout the rules below, and U marks those
    // items urgent.
    const auto [T, U] = RateThreat();
    const float D = c.distanceFromBall, cu = c.distanceFromBallInCaptureUnit, R = player->captureRange();
    const float W = player->wallHitWeight;
    const auto& enemy = c.closestEnemy;
    auto skillItem = [this] { AddSkillItem(*this); };
    auto teamSet = [this] { AddCommonSet(*this, 1.0f); };
    const Team team = player->teamId;
    const float x = player->bodyTransform().position().x;
    switch (player->playerState()) {
        case PlayerState::Idle:
            switch (Situation(*m->ball, player)) {
                case BallSituation::Free:
                    if (D <= R) {
                        w.Add(ActionType::DirectionAwayBall, 1);
                        w.Add(ActionType::Capture, AiLevelRatio(30) * 10);
                    } else if (cu < 3) {
                        w.Add(ActionType::DirectionToRandom, 1);
                        w.Add(ActionType::DirectionToBall, 1);
                        // Guarding weighs 2 with no threat, 4 with the ball right at the goal and
                        // 6 when it is flying in. The farther branch below uses 4 * T and so
                        // reaches 10, as catching is less of an option there.
                        w.Add(ActionType::DirectionToOurGoalPost, 2 + 2 * T, U);
                        w.Add(ActionType::Capture, 1 + Sq(1 - cu / 3) * 50 * AiLevelRatio(20));
                        skillItem();
                        if (W > 0) w.Add(ActionType::DirectionToCenter, W * 5);
                    } else {
                        w.Add(ActionType::DirectionToOurGoalPost, 2 + 4 * T, U);
                        w.Add(ActionType::DirectionToRandom, 1);
                        w.Add(ActionType::DirectionToBall, 1);
                        if (enemy.exists && enemy.distanceInCaptureUnit < 2)
                            w.Add(ActionType::DirectionAwayEnemy, (1 - 0.5f * enemy.distanceInCaptureUnit) * 4 + 1);
                        skillItem();
                        if (W > 0) w.Add(ActionType::DirectionToCenter, W * 5);
                    }
                    break;
                case BallSituation::Held:
                    // Dodging is urgent only within two capture ranges of the held ball; farther
                    // out it is an ordinary turn.
                    w.Add(ActionType::DirectionAwayBall, 5, cu < 2);
                    w.Add(ActionType::DirectionToOurGoalPost, 5 + 4 * T, U);
                    skillItem();
                    if (W > 0) w.Add(ActionType::DirectionToOurGoalPost, W * 5);
                    break;
                case BallSituation::Neither:
                    w.Add(ActionType::DirectionToOurGoalPost, 4 + 4 * T, U);
                    teamSet();
                    break;
            }
            break;
        case PlayerState::Capturing:
            w.Add(ActionType::DirectionToBall, AiLevelRatio(5) * 10);
            w.Add(ActionType::DirectionToRandom, 1);
            if (D > 3 * R) w.Add(ActionType::ReleaseCapture, 1);
            if (W > 0) w.Add(ActionType::DirectionToCenter, W * 5);
            break;
        case PlayerState::Shooting: {
            // The direct shot reaches its full weight at level 10, the bounce shot only at level
            // 15, so weaker pilots favour the direct one.
            w.Add(ActionType::DirectionToEnemyGoal, AiLevelRatio(10) * 30);
            w.Add(ActionType::DirectionToEnemyGoalBounce, AiLevelRatio(15) * 30);
            // Blue attacks towards positive x and Red towards negative x. Only an enemy on that
            // side counts as a target, so the pilot isn't drawn to aim back towards its own goal.
            const bool ahead = enemy.exists && ((team == Team::Blue && enemy.enemy->bodyTransform().position().x > x) ||
                                                (team == Team::Red && enemy.enemy->bodyTransform().position().x < x));
            if (ahead) {
                // A near enemy is worth a direct or a bounced shot, 20 and 10 from level 10; a
                // distant one gets only 5.
                if (enemy.distanceInCaptureUnit < 3) {
                    w.Add(ActionType::DirectionToEnemy, AiLevelRatio(10) * 20);
                    w.Add(ActionType::DirectionToEnemyBounce, AiLevelRatio(10) * 10);
                } else {
                    w.Add(ActionType::DirectionToEnemy, AiLevelRatio(10) * 5);
                }
            }
            w.Add(ActionType::DirectionToEnemyGoalRandom, 3);
            const float dx = player->direction().x;
            // Letting go is offered only while the pilot faces the side it attacks, which keeps a
            // shot from leaving towards its own goal.
            if ((team == Team::Blue && dx > 0) || (team == Team::Red && dx < 0))
                w.Add(ActionType::ReleaseCapture, AiLevelRatio(10) * 10);
            break;
        }
        case PlayerState::CaptureCooltime:
        case PlayerState::ShootCooltime:
            w.Add(ActionType::DirectionToOurGoalPost, 4 + 4 * T, U);
            teamSet();
            break;
        default: return;
    }
    AddDangerRule(*this);
}

void AIPlayerTutorial::Update() {
    // This override replaces the base Update, so it has to steer by itself.
    Steer();
    GameManager* m = gameManager();
    // gameManager() is null without a player, so this line also guards the uses of player below.
    if (!m || !m->ball || !player->CanPlay()) return;
    const auto& owner = m->ball->capturedByUid;
    // Catches a ball held by someone else as soon as it comes within capture range. It is checked
    // each frame and enters the capture directly, without waiting for a decision step or a Capture
    // action.
    if (!owner.empty() && owner != player->uid && !hasCaptured &&
        m->ball->DistanceFrom(player->bodyTransform().position()) / player->captureRange() <= 1.0f)
        player->EnterCapturing();
}

void AIPlayerTutorial::UpdateDecisionData() {
    auto& w = decisionData.actionWeights;
    GameManager* m = gameManager();
    if (!m || !m->ball) return;
    if (player->playerState() == PlayerState::Shooting) {
        // Reaching Shooting shows that the catch worked; the flag then turns off the automatic
        // catch in Update.
        hasCaptured = true;
        w.Add(ActionType::DirectionToEnemy, 1);
    } else if (player->playerState() == PlayerState::Idle) {
        const auto& owner = m->ball->capturedByUid;
        // The same test as in Update. While it holds no action is added, so the pilot isn't sent
        // off to its goal post just as the catch is due.
        const bool waitingToCatch = !owner.empty() && owner != player->uid &&
                                    decisionData.condition.distanceFromBallInCaptureUnit <= 1.0f && !hasCaptured;
        if (!waitingToCatch) w.Add(ActionType::DirectionToOurGoalPost, 1);
    }
}

}  // namespace Velkor
