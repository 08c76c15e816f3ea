/*
 * Runs one pilot: its body, input, movement, skill gauge, timed effects, death and return. Each
 * frame Update turns the input stored in the pilot's seat into a direction and commands, and sends
 * the pilot's current data back to the arbiter. Each physics step FixedUpdate lets the current
 * behaviour, one object per PlayerState, move the pilot and decide on the next state, then runs
 * the effects down. State changes go through SetPlayerState, so that Exit and Enter stay paired.
 * The Can... and Is... queries combine state and effects and are the common gate for moving,
 * catching, skills and dying.
 */
#include "pilot/player/player.h"

#include "arbiter/game_arbiter.h"
#include "arbiter/records/game_events.h"
#include "arbiter/records/player_input_events.h"
#include "core/math/math.h"
#include "core/types/team_relation.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/templates.h"
#include "engine/time/time.h"
#include "engine/util/assert.h"
#include "engine/util/random.h"
#include "match/arena/game_layers.h"
#include "match/ball/ball.h"
#include "match/game_manager.h"
#include "pilot/effects/player_effect_manager.h"
#include "pilot/effects/shield_instance.h"
#include "pilot/player/player_settings.h"
#include "pilot/skills/skill_activation.h"
#include "rules/modes/game_mode_manager.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Velkor {
namespace {

// Routes the body's trigger contacts to its pilot.
class PlayerBody : public engine::Component {
public:
    explicit PlayerBody(Player& owner) : owner_(&owner) {}
    void OnTriggerEnter(engine::Collider& other) override {
        // The touch is judged by the pilot, which knows its state, effects and team.
        if (owner_) owner_->OnBallTouch(other);
    }

private:
    Player* owner_;
};

// The static object lives until the program ends, so references handed out by setting() stay valid
// even for a pilot without a match.
const PlayerSettings& DefaultPlayerSettings() {
    static const PlayerSettings defaults;
    return defaults;
}

const CharacterSettings& DefaultCharacter() {
    static const CharacterSettings defaults;
    return defaults;
}

}  // namespace

// The order is part of the logic: SetPlayerState uses the state's numeric value as an index into
// this list, so it must follow the PlayerState values, with Idle at 0 and NotPlaying at 6.
Player::Player() {
    behaviours.push_back(std::make_unique<IdleBehaviour>(*this));
    behaviours.push_back(std::make_unique<CapturingBehaviour>(*this));
    behaviours.push_back(std::make_unique<CaptureCooltimeBehaviour>(*this));
    behaviours.push_back(std::make_unique<ShootingBehaviour>(*this));
    behaviours.push_back(std::make_unique<ShootCooltimeBehaviour>(*this));
    behaviours.push_back(std::make_unique<DieBehaviour>(*this));
    behaviours.push_back(std::make_unique<NotPlayingBehaviour>(*this));
}

Player::~Player() = default;

// Builds a body with two spheres: a solid one without friction for walls, and a trigger on a child
// object, with its own layer, that senses the ball. Their radii are set later, in Start.
engine::GameObject* Player::BuildBody() {
    modelObjectHolder = engine::GameObject::Create("Body", &gameObject());
    modelObjectHolder->SetTag(GameTags::OtherPlayer);
    modelObjectHolder->SetLayer(GameLayers::Player);
    rigidbody = modelObjectHolder->AddComponent<engine::Rigidbody>();
    // Physics must not turn the body, since the facing is set through its Euler angles.
    rigidbody->SetFreezeRotation(true);
    wallCollider = modelObjectHolder->AddComponent<engine::SphereCollider>();
    wallCollider->SetFriction(0.0f);
    auto* trigger = engine::GameObject::Create("BallTrigger", modelObjectHolder);
    trigger->SetTag(modelObjectHolder->tag());
    trigger->SetLayer(GameLayers::PlayerTrigger);
    ballCollider = trigger->AddComponent<engine::SphereCollider>();
    ballCollider->SetIsTrigger(true);
    modelObjectHolder->AddComponent<PlayerBody>(*this);
    return modelObjectHolder;
}

void Player::SetBodyTag(const std::string& tag) {
    if (!modelObjectHolder) return;
    modelObjectHolder->SetTag(tag);
    // Only direct children are retagged, which covers the ball trigger; it has to carry the same
    // tag as the body.
    for (engine::Transform* child : modelObjectHolder->transform().children()) child->gameObject().SetTag(tag);
}

// ---- properties -------------------------------------------------------------------------

glm::vec2 Player::StickDirection(glm::vec2 stick) {
    // One infinite or NaN component would spread into velocity and position, so such input counts
    // as a centred stick.
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) return glm::vec2(0.0f);
    // In doubles: a float's square of 3e38 is already infinite.
    const double length = std::hypot(static_cast<double>(stick.x), static_cast<double>(stick.y));
    // A normalised stick a rounding past 1 keeps its exact value, so matches replay as they were.
    if (length <= 1.0 + 1e-4) return stick;
    // Only overlong input is shortened: (3, 4) has length 5 and becomes (0.6, 0.8). A half-pushed
    // (0.3, 0.4) was returned unchanged above and gives half speed in MovePlayer.
    return glm::vec2(static_cast<float>(stick.x / length), static_cast<float>(stick.y / length));
}

void Player::SetDirection(glm::vec2 d) {
    direction_ = d;
    // Kept apart so that a shot still has an aim after the stick is let go; Release fires along
    // it.
    if (d.x != 0.0f || d.y != 0.0f) lastNoneZeroDirection = d;
}

void Player::SetPlayerState(PlayerState state) {
    // Setting the current state again does nothing: Enter is not repeated and the state's timer
    // runs on.
    if (state == playerState_) return;
    const int index = static_cast<int>(state);
    if (index < 0 || index >= static_cast<int>(behaviours.size())) return;
    if (playerBehaviour) playerBehaviour->Exit();
    // The new state is stored before Enter because entry code may read it; DieBehaviour, for one,
    // sends the pilot's data from there.
    playerState_ = state;
    playerBehaviour = behaviours[static_cast<std::size_t>(index)].get();
    playerBehaviour->Enter();
}

const std::string& Player::displayName() const { return displayName_.empty() ? gameObject().name() : displayName_; }

// Falls back to default settings, so the timing queries work before a match is attached.
const PlayerSettings& Player::setting() const {
    return gameManager && gameManager->playerSettings ? *gameManager->playerSettings : DefaultPlayerSettings();
}

static const CharacterSettings& CharacterOf(const Player& p) {
    return p.characterSettings ? *p.characterSettings : DefaultCharacter();
}

// Grows linearly with power level: a base of 10 with 0.5 per level gives 11 at level 2.
float Player::speed() const { return CharacterOf(*this).speed + CharacterOf(*this).speedUpPerLevel * static_cast<float>(powerLevel); }
float Player::ballAccFactor() const {
    return CharacterOf(*this).ballAccFactor + CharacterOf(*this).ballAccUpPerLevel * static_cast<float>(powerLevel);
}
float Player::captureRange() const { return CharacterOf(*this).captureRange; }
float Player::collideRange() const { return CharacterOf(*this).collideRange; }
Skills::SkillId Player::skillId() const { return CharacterOf(*this).skillId; }
float Player::maxSkillGauge() const { return CharacterOf(*this).maxSkillGauge; }
float Player::chargeSkillPerSecond() const { return CharacterOf(*this).chargeSkillPerSecond; }
float Player::skillCooldownDuration() const { return CharacterOf(*this).skillGaugeCooldownDurationInSec; }
float Player::capturingTime() const { return setting().capturingTime; }
float Player::captureCooltime() const { return setting().captureCooltime; }
float Player::shootCooltime() const { return setting().shootCooltime; }
float Player::chargeSkillPerShoot() const { return setting().chargeSkillPerShoot; }
// A custom time, when present, replaces the shared setting, even if it is zero.
float Player::shootingTime() const { return customShootingTime ? *customShootingTime : setting().shootingTime; }

engine::Transform& Player::bodyTransform() const {
    return modelObjectHolder ? modelObjectHolder->transform() : gameObject().transform();
}

// The flat direction's second component is the world's z axis, so forward loses its height here.
glm::vec2 Player::DirectionOrForward() const {
    if (direction_.x != 0.0f || direction_.y != 0.0f) return direction_;
    const glm::vec3 f = bodyTransform().forward();
    return {f.x, f.z};
}

// Stun and Blitz block all action without changing the state, so testing playerState_ alone is not
// enough.
bool Player::CanPlay() const {
    return gameObject().activeInHierarchy() && playerState_ != PlayerState::Die && playerState_ != PlayerState::NotPlaying &&
           !HasEffect(PlayerEffectId::Stun) && !HasEffect(PlayerEffectId::Blitz);
}
bool Player::IsInvincible() const { return HasEffect(PlayerEffectId::Invincibility) || HasEffect(PlayerEffectId::Shield); }
bool Player::CanDie() const {
    return playerState_ != PlayerState::Die && playerState_ != PlayerState::NotPlaying && !IsInvincible();
}
// Stealth lets the ball pass through, but it is no protection in TryKill, which does not test it.
bool Player::IsBallHitable() const { return CanDie() && !HasEffect(PlayerEffectId::Stealth); }
bool Player::CanUseSkill() const {
    // A full gauge is the price of a skill, and a pilot holding the ball in Shooting has to let go
    // of it first.
    return CanPlay() && skillGauge >= maxSkillGauge() && playerState_ != PlayerState::Shooting;
}
bool Player::CanMove() const {
    // StopPlayer sets currentSpeed to zero, so a pilot that is shooting or dead fails the first
    // test.
    return currentSpeed > 0.0f && !HasEffect(PlayerEffectId::Root) && !HasEffect(PlayerEffectId::RootedChanneling) && CanPlay();
}
// Shooting is included because a pilot enters it on catching the ball, so the same query also
// tells whether a holder may go on holding.
bool Player::CanCapture() const {
    return CanPlay() &&
           (playerState_ == PlayerState::Idle || playerState_ == PlayerState::Capturing || playerState_ == PlayerState::Shooting) &&
           !HasEffect(PlayerEffectId::Shield) && !HasEffect(PlayerEffectId::RootedChanneling);
}

// ---- lifecycle --------------------------------------------------------------------------

void Player::Start() {
    // The starting place must be recorded before Reset, which moves the body back to it.
    initialPos = bodyTransform().localPosition();
    initialRot = bodyTransform().localEulerAngles();
    if (!rigidbody && modelObjectHolder) rigidbody = modelObjectHolder->GetComponent<engine::Rigidbody>();
    // Both radii come from the character, so its settings have to be assigned before Start to take
    // effect.
    if (ballCollider) ballCollider->SetRadius(collideRange());
    if (wallCollider) wallCollider->SetRadius(collideRange());
    Reset();
}

// Returns the pilot to its starting place and takes it out of play. Skill gauge, skill cooldown
// and stats are not touched and carry over to the next round or life.
void Player::Reset() {
    if (modelObjectHolder) modelObjectHolder->SetActive(true);
    bodyTransform().SetLocalPosition(initialPos);
    bodyTransform().SetLocalEulerAngles(initialRot);
    SetDirection(glm::vec2(0.0f));  // the last non-zero direction is kept
    if (rigidbody) rigidbody->SetVelocity(glm::vec3(0.0f));
    currentSpeed = speed();
    // The kinds are copied first because RemoveEffect erases from the map being walked. The
    // effects go without events.
    std::vector<PlayerEffectId> kinds;
    for (const auto& [kind, _] : effects) kinds.push_back(kind);
    for (PlayerEffectId kind : kinds) RemoveEffect(kind, false);
    // Entering NotPlaying sets the speed to zero again, which is why OnPlay and Respawn set it
    // afresh afterwards.
    SetPlayerState(PlayerState::NotPlaying);
    SendPlayerInfo();
}

void Player::OnPlay() {
    SetPlayerState(PlayerState::Idle);
    currentSpeed = speed();
}
void Player::OnGoal() { SetPlayerState(PlayerState::NotPlaying); }
void Player::OnWin() { SetPlayerState(PlayerState::NotPlaying); }
void Player::OnDefeat() { SetPlayerState(PlayerState::NotPlaying); }

void Player::StopPlayer() {
    currentSpeed = 0.0f;
    if (rigidbody) rigidbody->SetVelocity(glm::vec3(0.0f));
}

void Player::EnterCapturing() {
    // The current state decides what the command means: Idle starts a catch on it.
    if (playerBehaviour) playerBehaviour->EnterCapturing();
}
void Player::ReleaseCapturing() {
    if (playerBehaviour) playerBehaviour->ReleaseCapturing();
}

void Player::UseSkill(glm::vec3 target) {
    if (!CanUseSkill() || !playerBehaviour) return;
    // A skill that fails to activate costs nothing; gauge, cooldown and count change only after it
    // succeeds.
    if (!playerBehaviour->UseSkill(target)) return;
    skillGauge = 0.0f;
    skillCooldownRemainTime = skillCooldownDuration();
    stats->skillUsed += 1;
}

// Capped at the character's maximum: with a maximum of 100, adding 10 to 95 gives 100.
void Player::AddSkillGauge(float gauge) { skillGauge = std::min(maxSkillGauge(), skillGauge + gauge); }

// ---- per frame and per step ---------------------------------------------------------------

void Player::Update() {
    // A dead pilot still reads its input and sends its data; only None and NotPlaying are left
    // out.
    if (playerState_ != PlayerState::None && playerState_ != PlayerState::NotPlaying) {
        HandleInput();
        SendPlayerInfo();
    }
    // A pilot still out of play picks up its ready signal before the count-down.
    if (gameManager && gameManager->gameState() == GameState::Ready) {
        auto seat = GameArbiter::InMatch().GetPlayerData(uid);
        // Reading stops once the seat is ready, so later events stay queued until play begins.
        if (seat && !seat->ready) HandleInput();
    }
}

void Player::HandleInput() {
    auto seat = GameArbiter::InMatch().GetPlayerData(uid);
    if (!seat) return;
    const glm::vec2 input = StickDirection(seat->inputStream ? seat->inputStream->direction : glm::vec2(0.0f));
    // Outside Shooting the stick sets both direction and share of speed, and a centred stick stops
    // the pilot. While shooting it only aims: its length is normalised away, and a centred stick
    // keeps the last aim.
    if (playerState_ != PlayerState::Shooting) SetDirection(input);
    else if (glm::length(input) > 0.0f) SetDirection(glm::normalize(input));

    auto& events = seat->inputEvents;
    // The index lives on between frames, so each event is handled once. This relies on events
    // being appended and never removed from the front.
    while (nextInputEventIndex < static_cast<int>(events.size())) {
        const auto envelope = events[static_cast<std::size_t>(nextInputEventIndex)];
        // Advanced before the event is looked at, so an empty or unreadable one is skipped and not
        // met again next frame.
        ++nextInputEventIndex;
        if (!envelope) continue;
        switch (envelope->type) {
            case PlayerInputEventType::Capture:
                if (auto e = envelope->Parse<PlayerInputEventCapture>()) {
                    if (e->capture) EnterCapturing();
                    else ReleaseCapturing();
                }
                break;
            case PlayerInputEventType::Skill:
                if (auto e = envelope->Parse<PlayerInputEventSkill>()) UseSkill(e->target);
                break;
            // ReadyBehaviour waits for this flag on every seat before the count-down.
            case PlayerInputEventType::Ready: seat->ready = true; break;
        }
    }
}

void Player::SendPlayerInfo() {
    auto* arbiter = &GameArbiter::InMatch();
    // Without a room there is no seat to write to; Reset also sends from Start, when that can be
    // the case.
    if (!arbiter->LastUpdatedGameRoomData()) return;
    auto dynamic = std::make_shared<PlayerDataDynamic>();
    dynamic->playerState = playerState_;
    dynamic->position = bodyTransform().position();
    dynamic->direction = direction_;
    dynamic->currentSpeed = currentSpeed;
    dynamic->skillGauge = skillGauge;
    dynamic->stats = stats;
    arbiter->SetPlayerDynamicData(uid, std::move(dynamic));
}

void Player::FixedUpdate() {
    const float dt = engine::time().fixedDeltaTime;
    // The behaviour moves first, so an effect in its last step still holds for that step's
    // movement.
    if (playerBehaviour) playerBehaviour->FixedStep(dt);
    RunDownEffects(dt);
    // Stops at or just below zero, so readers should compare with zero and not test for equality.
    if (wallHitWeight > 0.0f) wallHitWeight -= dt;
}

// ---- effects --------------------------------------------------------------------------------

void Player::AddEffect(std::shared_ptr<PlayerEffectInstance> effect) {
    if (!effect) return;
    // Invincibility and Shield turn these two away entirely, with no event; otherwise the hit also
    // reveals a stealthed pilot.
    if (effect->type == PlayerEffectId::Stun || effect->type == PlayerEffectId::Root) {
        if (IsInvincible()) return;
        RemoveEffect(PlayerEffectId::Stealth, true);
    }
    if (auto it = effects.find(effect->type); it != effects.end()) {
        // The same kind never stacks; the longer time wins. With 2 seconds left, a new 3 second
        // effect extends it to 3, while a 1 second one changes nothing. The first instance, its
        // creator and its object remain.
        if (effect->durationInSec > it->second->durationInSec) {
            it->second->durationInSec = effect->durationInSec;
            it->second->initialDurationInSec = effect->initialDurationInSec;
        }
    } else {
        effects[effect->type] = effect;
        if (effect->type == PlayerEffectId::Shield) CreateShieldBubble(*effect);
    }
    GameEventPlayerEffect e;
    e.playerUid = uid;
    e.effectType = effect->type;
    e.durationInSec = effect->durationInSec;
    e.creatorUid = effect->creatorUid;
    GameArbiter::PostToRoom(e);
}

void Player::CreateShieldBubble(PlayerEffectInstance& effect) {
    auto* manager = PlayerEffectManager::Instance();
    auto settings = manager ? manager->Get(PlayerEffectId::Shield) : nullptr;
    // Without a usable bubble the shield still counts as an effect, so IsInvincible holds all the
    // same.
    if (!settings || settings->effectPrefab.empty() || !modelObjectHolder) return;
    auto* bubble = engine::Templates::Instantiate(settings->effectPrefab, modelObjectHolder);
    if (!bubble) return;
    // The bubble is scaled by the capture range, so it differs in size between characters.
    bubble->transform().SetLocalScale(glm::vec3(captureRange()));
    if (auto* shield = bubble->GetComponent<PlayerEffect::ShieldInstance>()) {
        shield->SetUp(uid);
        shield->ownedPlayer = this;
    }
    // Stored so that RemoveEffect can destroy the bubble together with the effect.
    effect.effectObject = bubble;
}

void Player::RemoveEffect(PlayerEffectId type, bool sendEvent) {
    auto it = effects.find(type);
    if (it == effects.end()) return;
    // This copy keeps the instance alive after the erase, for its object and its creator's uid.
    auto instance = it->second;
    effects.erase(it);
    if (instance->effectObject) {
        engine::Destroy(instance->effectObject.get());
        instance->effectObject = nullptr;
    }
    if (!sendEvent) return;
    GameEventPlayerEffect e;
    e.playerUid = uid;
    e.effectType = type;
    // A duration of zero tells receivers that the effect has ended.
    e.durationInSec = 0.0f;
    e.creatorUid = instance->creatorUid;
    GameArbiter::PostToRoom(e);
}

void Player::RunDownEffects(float dt) {
    // Iterates over a copy because an expiring effect is erased from the map inside the loop.
    std::vector<std::shared_ptr<PlayerEffectInstance>> snapshot;
    for (const auto& [_, e] : effects) snapshot.push_back(e);
    for (const auto& e : snapshot) {
        // In steps of 0.02, an effect with 0.05 seconds left goes to 0.03, then 0.01, and is
        // removed on the third step.
        e->durationInSec -= dt;
        if (e->durationInSec <= 0.0f) RemoveEffect(e->type, true);
    }
}

// ---- death, respawn, relations --------------------------------------------------------------

void Player::OnBallTouch(engine::Collider& other) {
    if (!IsBallHitable() || !other.gameObject().CompareTag(GameTags::Ball) || !gameManager || !gameManager->ball) return;
    Ball& ball = *gameManager->ball;
    // A held ball hurts nobody, and neither does one without a recorded holder.
    if (ball.ballState == BallState::Captured || ball.capturedByUid.empty()) return;
    Player* shooter = gameManager->GetPlayer(ball.capturedByUid);
    // If that holder can't be found, shooter is null; it then counts as an enemy and the death is
    // credited to nobody.
    if (IsEnemyAganist(shooter)) TryKill(shooter);
}

// Applies the same conditions as CanDie, so a pilot dies once per life and not at all while
// invincible or shielded.
void Player::TryKill(Player* attackPlayer) {
    if (playerState_ == PlayerState::Die || playerState_ == PlayerState::NotPlaying || IsInvincible()) return;
    // The state has to change before the match is told, because its rules count the pilots still
    // alive.
    SetPlayerState(PlayerState::Die);
    if (gameManager) gameManager->OnPlayerDie(this, attackPlayer);
    if (attackPlayer) attackPlayer->stats->kill += 1;
    // Death does not clear the effects, Reset does, so the victim's debuffs are still here. Each
    // one gives its creator an assist, unless the victim caused it.
    for (const auto& [_, e] : effects) {
        if (!e->settings || !e->settings->debuff || e->creatorUid.empty() || e->creatorUid == uid) continue;
        if (Player* creator = gameManager ? gameManager->GetPlayer(e->creatorUid) : nullptr) creator->stats->assist += 1;
    }
    stats->death += 1;
}

void Player::Respawn(float invincibleSeconds, bool randomPlacement) {
    // Reset comes first: it clears all effects and restores the starting place, and would undo the
    // invincibility and placement given below.
    Reset();
    SetPlayerState(PlayerState::Idle);
    currentSpeed = speed();
    if (randomPlacement) PlaceRandomPosInCircle(5.0f);
    AddEffect(std::make_shared<PlayerEffectInstance>(PlayerEffectId::Invincibility, invincibleSeconds, uid));
}

void Player::PlaceRandomPosInCircle(float radius) {
    // Uniform inside the unit circle, by rejection.
    glm::vec2 p;
    do {
        // A point drawn at (0.9, 0.9) has a squared length of 1.62 and is drawn again; (0.6, 0.5)
        // has 0.61 and is kept, becoming (3, 2.5) for a radius of 5.
        p = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f)};
    } while (glm::dot(p, p) > 1.0f);
    p *= radius;
    // The offset is taken from the starting place, not the present one, and leaves the height
    // alone.
    bodyTransform().SetLocalPosition(initialPos + glm::vec3(p.x, 0.0f, p.y));
}

bool Player::IsEnemyAganist(const Player* other) const {
    // An unknown attacker counts as an enemy, so a ball without a traceable shooter can still
    // knock the pilot out.
    if (!other) return true;
    if (other == this) return false;
    return TeamsAreEnemies(teamId, other->teamId);
}

// The pilot and its allies see through stealth; with no viewer given, stealth hides it.
bool Player::IsVisibleFrom(const Player* other) const {
    if (other == this) return true;
    if (other && !TeamsAreEnemies(teamId, other->teamId)) return true;
    return !HasEffect(PlayerEffectId::Stealth);
}

// ---- behaviours -----------------------------------------------------------------------------

bool BaseBehaviour::UseSkill(glm::vec3 target) { return ActivateSkill(*player, target); }

void BaseBehaviour::Enter() {
    // Restarted before OnEnter, so the time always counts from this entry even though the
    // behaviour objects are reused.
    elapsedTime = 0.0f;
    OnEnter();
}

void BaseBehaviour::FixedStep(float dt) {
    // Added first, so the time seen in OnFixedUpdate already includes the current step.
    elapsedTime += dt;
    OnFixedUpdate();
}

void BaseBehaviour::StopPlayer() { player->StopPlayer(); }

void BaseBehaviour::MovePlayer() {
    VELKOR_ASSERT(player->rigidbody, "a pilot flies with no body");
    if (player->CanMove()) {
        const glm::vec2 d = player->direction();
        player->rigidbody->SetVelocity(glm::vec3(d.x, 0.0f, d.y) * player->currentSpeed);
    } else {
        // Zeroed on every step, so a push from a collision can't make a stopped pilot drift.
        player->rigidbody->SetVelocity(glm::vec3(0.0f));
    }
}

void BaseBehaviour::ChargeSkill() {
    const float dt = engine::time().fixedDeltaTime;
    if (player->skillCooldownRemainTime > 0.0f) player->skillCooldownRemainTime = std::max(0.0f, player->skillCooldownRemainTime - dt);
    // The cooldown holds back only this steady charge; the bonus for a shot goes straight to
    // AddSkillGauge. Charging resumes in the very step in which the cooldown reaches zero.
    if (player->skillGauge < player->maxSkillGauge() && player->skillCooldownRemainTime <= 0.0f)
        player->AddSkillGauge(player->chargeSkillPerSecond() * dt);
}

void IdleBehaviour::OnEnter() {
    // Shooting and dying leave the speed at zero, so it has to be restored here.
    player->currentSpeed = player->speed();
    // Brings back a body that DieBehaviour had hidden.
    if (player->modelObjectHolder) player->modelObjectHolder->SetActive(true);
}
void IdleBehaviour::OnFixedUpdate() {
    MovePlayer();
    ChargeSkill();
}
void IdleBehaviour::EnterCapturing() { player->SetPlayerState(PlayerState::Capturing); }

void CapturingBehaviour::OnFixedUpdate() {
    MovePlayer();
    ChargeSkill();
    if (elapsedTime > player->capturingTime()) {
        player->SetPlayerState(PlayerState::CaptureCooltime);
        // The state has changed, so going on could still catch the ball after the window closed.
        return;
    }
    // A pilot that can't hold the ball (shield, laser, blitz, stun) would drop it the next frame.
    if (!player->CanCapture()) return;
    Ball* ball = player->gameManager ? player->gameManager->ball : nullptr;
    // The ball must agree to be caught and lie within range, measured from the body's centre.
    if (ball && ball->canCapture(player) && ball->DistanceFrom(player->bodyTransform().position()) <= player->captureRange()) {
        ball->OnCaptured(player);
        player->SetPlayerState(PlayerState::Shooting);
    }
}
// Letting go early costs the same cooldown as letting the time run out.
void CapturingBehaviour::ReleaseCapturing() { player->SetPlayerState(PlayerState::CaptureCooltime); }

void CaptureCooltimeBehaviour::OnEnter() { player->currentSpeed = player->speed(); }
void CaptureCooltimeBehaviour::OnFixedUpdate() {
    MovePlayer();
    ChargeSkill();
    if (elapsedTime > player->captureCooltime()) player->SetPlayerState(PlayerState::Idle);
}

void ShootingBehaviour::OnEnter() {
    StopPlayer();
    // Taking the ball ends stealth, and the others are told.
    player->RemoveEffect(PlayerEffectId::Stealth, true);
}
// Never calls MovePlayer: the holder stands still and only turns towards its aim until the holding
// time is over.
void ShootingBehaviour::OnFixedUpdate() {
    ChargeSkill();
    const glm::vec2 d = player->direction();
    if (d.x != 0.0f || d.y != 0.0f) {
        glm::vec3 euler = player->bodyTransform().localEulerAngles();
        euler.y = Math::Vector2toDegree(d);
        player->bodyTransform().SetLocalEulerAngles(euler);
    }
    if (elapsedTime > player->shootingTime()) Release();
}
void ShootingBehaviour::Release() {
    // If release is refused, the state stays and the next step tries again, as the time is already
    // up.
    if (!player->CanRelease()) return;
    GameManager* match = player->gameManager;
    Ball* ball = match ? match->ball : nullptr;
    // The ball drops as soon as its holder can no longer hold it, and another pilot may have taken
    // it since: then the hold just ends, with no shot to credit.
    if (!ball || ball->ballState != BallState::Captured || ball->capturedByUid != player->uid) {
        player->SetPlayerState(PlayerState::ShootCooltime);
        return;
    }
    ball->OnShoot(player->lastNoneZeroDirection, player->ballAccFactor());
    // Noted before the call because OnPlayerShoot can change the match state before it returns.
    const bool wasPlaying = match->gameState() == GameState::Playing;
    match->OnPlayerShoot(player);
    player->stats->shoot += 1;
    // A shot that decided the match (a dodge-ball point in sudden death) leaves the pilot as the
    // result put it: out of play.
    if (wasPlaying && match->gameState() != GameState::Playing) return;
    player->AddSkillGauge(player->chargeSkillPerShoot());
    player->SetPlayerState(PlayerState::ShootCooltime);
}

void ShootCooltimeBehaviour::OnEnter() { player->currentSpeed = player->speed(); }
void ShootCooltimeBehaviour::OnFixedUpdate() {
    MovePlayer();
    ChargeSkill();
    if (elapsedTime > player->shootCooltime()) player->SetPlayerState(PlayerState::Idle);
}

void DieBehaviour::OnEnter() {
    StopPlayer();
    // Only the body is switched off; the pilot itself keeps stepping, which lets the respawn time
    // below run.
    if (player->modelObjectHolder) player->modelObjectHolder->SetActive(false);
    // Sent at once, so the death is reported without waiting for the next frame.
    player->SendPlayerInfo();
}

void DieBehaviour::OnFixedUpdate() {
    auto* modes = GameModeManager::Instance();
    if (!modes || !player->gameManager) return;
    auto* gm = player->gameManager;
    // Tutorial and TestLab borrow this soccer value; without those settings it is zero and the
    // shield of a fresh pilot ends on its first step.
    const float soccerInvincible = gm->teamSoccerSettings ? gm->teamSoccerSettings->playerRespawnInvincibilityTime : 0.0f;
    switch (modes->CurrentMode()) {
        case GameMode::TeamSoccer:
            // A mode without its settings gives no respawn time, so the pilot stays out.
            if (gm->teamSoccerSettings && elapsedTime > gm->teamSoccerSettings->playerRespwanTime)
                player->Respawn(soccerInvincible, true);
            break;
        case GameMode::DodgeBall:
            if (gm->dodgeBallSettings && elapsedTime > gm->dodgeBallSettings->playerRespwanTime)
                player->Respawn(gm->dodgeBallSettings->playerRespawnInvincibilityTime, true);
            break;
        case GameMode::Tutorial:
            // Only the person returns in the tutorial, to the starting place; the rivals shot down
            // stay out, which lets that match end.
            if (gm->userPlayer == player && elapsedTime > 1.0f) player->Respawn(soccerInvincible, false);
            break;
        case GameMode::TestLab:
            if (elapsedTime > 1.0f) player->Respawn(soccerInvincible, false);
            break;
        default: break;  // the dead stay dead
    }
}

void NotPlayingBehaviour::OnEnter() {
    // Unlike Idle, no speed is restored here, so a pilot out of play can't move until OnPlay or
    // Respawn.
    player->currentSpeed = 0.0f;
    if (player->rigidbody) player->rigidbody->SetVelocity(glm::vec3(0.0f));
}

}  // namespace Velkor
