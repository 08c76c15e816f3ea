#include "scenes/online/online_pilot.h"

#include "arbiter/game_arbiter.h"
#include "arbiter/records/game_room_data.h"
#include "arbiter/records/player_input_events.h"
#include "core/types/team_relation.h"
#include "profile/characters/character_manager.h"
#include "rules/skills/skill_manager.h"
#include "scenes/arena/arena_builder.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace Velkor {
namespace {

// A new stick heading at most this often while roaming, as a person's thumb moves.
constexpr int kHeadingFrames = 10;
// Headings closer than this (cosine) to the last one are not worth sending.
constexpr float kSameHeading = 0.97f;
// The held ball leaves once the ship faces the aim this closely, or after this many frames.
constexpr float kAimedHeading = 0.995f;
constexpr int kMaxAimFrames = 15;
// Capture is pressed when the free ball is this many capture ranges away or closer.
constexpr float kCaptureReach = 1.5f;
constexpr int kSkillRetryFrames = 50;
// Roaming headings turn by up to this many degrees either way.
constexpr float kRoamJitter = 10.0f;
// A press the seat has not shown as capturing after this many frames is let go.
constexpr int kPressUnseenFrames = 50;

const CharacterSettings& CharacterOf(CharacterId id) {
    static const CharacterSettings fresh;
    auto* characters = CharacterManager::Instance();
    const auto settings = characters ? characters->GetCharacterSettings(id) : nullptr;
    return settings ? *settings : fresh;
}

glm::vec2 Flat(glm::vec3 v) { return {v.x, v.z}; }

std::optional<glm::vec2> Toward(glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = to - from;
    const float l = glm::length(d);
    if (l <= 1e-4f) return std::nullopt;
    return d / l;
}

bool Alive(const PlayerData& seat) {
    const PlayerState s = seat.dynamic ? seat.dynamic->playerState : PlayerState::None;
    return s != PlayerState::None && s != PlayerState::Die && s != PlayerState::NotPlaying;
}

const PlayerData* SeatOf(const GameRoomData& room, const std::string& uid) {
    for (const auto& seat : room.players)
        if (seat && seat->uid == uid) return seat.get();
    return nullptr;
}

const PlayerData* NearestRival(const GameRoomData& room, const PlayerData& me) {
    const PlayerData* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& seat : room.players) {
        if (!seat || seat.get() == &me || !Alive(*seat) || !TeamsAreEnemies(me.team, seat->team)) continue;
        const float d = glm::length(seat->dynamic->position - me.dynamic->position);
        if (d < bestDistance) {
            bestDistance = d;
            best = seat.get();
        }
    }
    return best;
}

// Where a team's own goal stands: blue defends the -x end.
glm::vec2 OwnGoal(Team team) { return {team == Team::Blue ? -ArenaGeometry::HalfLength : ArenaGeometry::HalfLength, 0.0f}; }
glm::vec2 RivalGoal(Team team) { return -OwnGoal(team); }

void SendCapture(GameArbiter& arbiter, const std::string& uid, bool pressed) {
    PlayerInputEventCapture e;
    e.capture = pressed;
    arbiter.AddPlayerInputEvent(uid, e);
}

}  // namespace

std::optional<glm::vec2> OnlinePilot::Fly(const GameRoomData& room, GameArbiter& arbiter) {
    ++framesSinceHeading_;
    const PlayerData* me = SeatOf(room, uid_);
    const bool playing = room.state == GameState::Playing && me && Alive(*me);
    if (!playing) {
        // The controls let go of capture when the pilot can no longer use it.
        if (capturePressed_) SendCapture(arbiter, uid_, false);
        capturePressed_ = false;
        aimFrames_ = 0;
        shotSent_ = false;
        return std::nullopt;
    }
    const PlayerDataDynamic& self = *me->dynamic;
    const CharacterSettings& character = CharacterOf(me->characterId);
    const glm::vec2 at = Flat(self.position);
    const BallData* ball = room.ball && room.ball->ballState != BallState::None ? room.ball.get() : nullptr;
    const PlayerData* rival = NearestRival(room, *me);
    const bool soccer = mode_ == GameMode::TeamSoccer;

    // A skill the gauge did not pay for (refused, or lost on the way) is tried again later.
    if (self.skillGauge < character.maxSkillGauge || ++skillFrames_ > kSkillRetryFrames) skillSent_ = false;
    if (!skillSent_ && self.skillGauge >= character.maxSkillGauge && self.playerState != PlayerState::Shooting) {
        auto* skills = SkillManager::Instance();
        const auto settings = skills ? skills->Get(character.skillId) : nullptr;
        std::optional<glm::vec3> target;
        if (settings && settings->inputType == Skills::SkillInputType::Immediate) target = glm::vec3(0.0f);
        else if (settings && settings->autoTarget && rival) {
            // The auto-aimed forms: the rival's spot for an area, the way to it for a direction.
            if (settings->inputType == Skills::SkillInputType::TargetArea) target = rival->dynamic->position;
            else if (auto d = Toward(at, Flat(rival->dynamic->position))) target = glm::vec3(d->x, 0.0f, d->y);
        }
        if (target) {
            PlayerInputEventSkill e;
            e.target = *target;
            arbiter.AddPlayerInputEvent(uid_, e);
            skillSent_ = true;
            skillFrames_ = 0;
        }
    }

    if (self.playerState == PlayerState::Shooting) {
        // Holding the ball: aim at the rival goal or the nearest rival, and let go once facing it.
        std::optional<glm::vec2> aim;
        if (soccer) aim = Toward(at, RivalGoal(me->team));
        else if (rival) aim = Toward(at, Flat(rival->dynamic->position));
        if (!aim) aim = glm::length(self.direction) > 0.0f ? glm::normalize(self.direction) : glm::vec2(0.0f, 1.0f);
        std::optional<glm::vec2> sent;
        if (glm::dot(*aim, heading_) < kAimedHeading) {
            arbiter.SetPlayerInputDirection(uid_, *aim);
            heading_ = *aim;
            framesSinceHeading_ = 0;
            sent = *aim;
        }
        const bool facing = glm::length(self.direction) > 0.0f && glm::dot(glm::normalize(self.direction), *aim) >= kAimedHeading;
        if (!shotSent_ && (++aimFrames_ >= kMaxAimFrames || (facing && aimFrames_ > 1))) {
            SendCapture(arbiter, uid_, false);
            capturePressed_ = false;
            shotSent_ = true;
        }
        return sent;
    }
    aimFrames_ = 0;
    shotSent_ = false;
    if (capturePressed_) {
        // The capture window closed empty (or never opened): let go, to press again.
        ++pressFrames_;
        if (self.playerState == PlayerState::Capturing) pressSeen_ = true;
        if ((pressSeen_ && self.playerState != PlayerState::Capturing) || pressFrames_ > kPressUnseenFrames) {
            SendCapture(arbiter, uid_, false);
            capturePressed_ = false;
        }
    }

    std::optional<glm::vec2> want;
    if (ball && ball->ballState == BallState::Normal) {
        const glm::vec2 b = Flat(ball->position);
        want = Toward(at, b);
        if (!capturePressed_ && self.playerState == PlayerState::Idle && glm::length(b - at) <= kCaptureReach * character.captureRange) {
            SendCapture(arbiter, uid_, true);
            capturePressed_ = true;
            pressSeen_ = false;
            pressFrames_ = 0;
        }
    } else if (ball && ball->ballState == BallState::Captured) {
        const PlayerData* holder = SeatOf(room, ball->capturedUid);
        const bool rivalHolds = !holder || TeamsAreEnemies(me->team, holder->team);
        const glm::vec2 b = Flat(ball->position);
        if (soccer && rivalHolds) {
            const glm::vec2 goal = OwnGoal(me->team);
            want = Toward(at, goal + (b - goal) * 0.3f);  // between the ball and our goal
        } else if (soccer) {
            want = Toward(at, RivalGoal(me->team));  // a team-mate has it: go up with it
        } else {
            want = Toward(b, at);  // clear of the holder's aim
        }
    }
    if (!want || self.currentSpeed <= 0.0f) return std::nullopt;
    if (framesSinceHeading_ < kHeadingFrames || glm::dot(*want, heading_) >= kSameHeading) return std::nullopt;
    const float turn = glm::radians(random_->Range(-kRoamJitter, kRoamJitter));
    const float c = std::cos(turn), s = std::sin(turn);
    want = glm::vec2(c * want->x - s * want->y, s * want->x + c * want->y);
    arbiter.SetPlayerInputDirection(uid_, *want);
    heading_ = *want;
    framesSinceHeading_ = 0;
    return want;
}

}  // namespace Velkor
