/*
 * Shows one pilot's ship by following its seat's record: each late update copies the record in,
 * places and turns the body, then counts effects down and refreshes the rings. State changes go
 * through SetPlayerState, whose Exit and Enter steps fire the one-shot sounds, shakes and bursts.
 * Effects live in a map keyed by kind, and both that map and visibleInternal decide whether the
 * body is drawn, so code that changes either must end in RefreshVisibility. Start has to run
 * before Reset has any effect.
 */
#include "view/player/player_view.h"

#include "arbiter/game_arbiter.h"
#include "core/math/math.h"
#include "core/types/team_relation.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/particle_emitter.h"
#include "engine/time/time.h"
#include "engine/util/enum_names.h"
#include "view/look/effect_burst.h"
#include "view/look/match_effects.h"
#include "view/look/palette.h"
#include "view/look/view_assets.h"
#include "view/match/game_manager_view.h"
#include "view/player/character_view.h"

#include <cmath>
#include <functional>
#include <vector>

namespace Velkor {

const std::string& PlayerView::displayName() const { return _displayName.empty() ? gameObject().name() : _displayName; }

// With no manager or no user view the other side is null, which IsEnemyAganist counts as an enemy,
// so the ship is then treated as hostile and stealth can hide it.
bool PlayerView::sameTeamToCurrentUser() const {
    return !IsEnemyAganist(gameManager ? gameManager->userPlayerView : nullptr);
}

bool PlayerView::visible() const {
    // An enemy going into stealth stays drawn while its hull dissolves; gone once it has.
    if (!sameTeamToCurrentUser() && HasEffect(PlayerEffectId::Stealth) && (!characterView || characterView->dissolved())) return false;
    // Blitz hides the ship from everyone, its own team included, while stealth above only hides
    // enemies.
    return visibleInternal && !HasEffect(PlayerEffectId::Blitz);
}

bool PlayerView::CanPlay() const {
    return _playerState != PlayerState::Die && _playerState != PlayerState::NotPlaying && !HasEffect(PlayerEffectId::Stun);
}
bool PlayerView::CanRotate() const { return CanPlay() && !HasEffect(PlayerEffectId::RootedChanneling); }
bool PlayerView::CanUseSkill() const {
    return CanPlay() && skillGauge >= maxSkillGauge && _playerState != PlayerState::Shooting;
}
bool PlayerView::CanMove() const {
    return currentSpeed > 0.0f && !HasEffect(PlayerEffectId::Root) && !HasEffect(PlayerEffectId::RootedChanneling) && CanPlay();
}
// Both cooldown states are left out of the allowed list, so the person's ring stays faded until
// the ship is Idle again.
bool PlayerView::CanCapture() const {
    const bool state = _playerState == PlayerState::Idle || _playerState == PlayerState::Capturing ||
                       _playerState == PlayerState::Shooting;
    return CanPlay() && state && !HasEffect(PlayerEffectId::Shield) && !HasEffect(PlayerEffectId::RootedChanneling);
}

bool PlayerView::IsEnemyAganist(const PlayerView* other) const {
    if (!other) return true;
    // Tested before the teams, so a ship is never its own enemy whatever TeamsAreEnemies says of
    // two equal ids.
    if (other == this) return false;
    return TeamsAreEnemies(teamId, other->teamId);
}

bool PlayerView::IsVisibleFrom(const PlayerView* other) const {
    if (other == this) return true;
    if (other && !TeamsAreEnemies(teamId, other->teamId)) return true;
    // A null viewer also lands here and sees the ship unless it is in stealth. Blitz and
    // visibleInternal play no part in this answer.
    return !HasEffect(PlayerEffectId::Stealth);
}

void PlayerView::RefreshVisibility() {
    if (modelObjectHolder) modelObjectHolder->SetActive(visible());
}

void PlayerView::Start() {
    // The team colour at half its alpha, taken once here; a later change of color does not reach
    // it.
    deactiveColor = color * glm::vec4(1.0f, 1.0f, 1.0f, 0.5f);
    if (captureEffect) {
        captureEffect->SetActive(false);
        captureEffect->transform().SetLocalScale({captureRange, 1.0f, captureRange});
    }
    if (teamIndicator) teamIndicator->tint = color;
    // Set before the call below, because Reset returns at once while this is false.
    started_ = true;
    Reset();
}

void PlayerView::Reset() {
    if (!started_) return;
    SetVisibleInternal(true);
    if (modelObjectHolder) {
        modelObjectHolder->transform().SetLocalPosition(glm::vec3(0.0f));
        modelObjectHolder->transform().SetLocalEulerAngles(glm::vec3(0.0f));
        // Read after the local position is zeroed, so the target is the holder's rest place in
        // world space.
        targetPostion = modelObjectHolder->transform().position();
    }
    // Snapping drops the old samples' influence, so the ship does not slide from where the last
    // round ended.
    smoothed_.Snap(targetPostion);
    SetDirection(glm::vec2(0.0f));
    // Speed and visibility are set by hand in this method because the SetPlayerState call at the
    // end does nothing when the state is already Idle.
    currentSpeed = speed;
    if (teamIndicator) teamIndicator->gameObject().SetActive(true);
    RemoveAllEffects();
    SetPlayerState(PlayerState::Idle);
}

void PlayerView::SetPlayerState(PlayerState state) {
    // The record is applied every frame, so this check is what makes the sounds and bursts of a
    // state play once per change.
    if (state == _playerState) return;
    const PlayerState old = _playerState;
    // The new state is stored before Exit and Enter run, so whatever they call already sees it.
    _playerState = state;
    Exit(old);
    Enter(state);
}

void PlayerView::Enter(PlayerState state) {
    switch (state) {
        case PlayerState::Idle:
            // When the change comes from a record, ReceivePlayerInfo overwrites this with the
            // record's speed right after; it holds only for changes made without one.
            currentSpeed = speed;
            SetVisibleInternal(true);
            break;
        case PlayerState::Capturing:
            if (characterView) characterView->SetCapturing(true);
            if (captureEffect) captureEffect->SetActive(true);
            break;
        case PlayerState::CaptureCooltime:
            currentSpeed = speed;
            if (characterView) characterView->SetCapturing(false);
            if (captureEffect) captureEffect->SetActive(false);
            break;
        case PlayerState::Shooting:
            currentSpeed = 0.0f;
            if (gameManager) gameManager->ShakeCamera(0.1f);
            if (gameManager) gameManager->Vibrate(0.1f, 0.1f);
            Sound("SFX_recharge");
            break;
        case PlayerState::ShootCooltime:
        case PlayerState::NotPlaying:
            // Both states close the capture ring, but only NotPlaying stops the ship.
            if (state == PlayerState::NotPlaying) currentSpeed = 0.0f;
            if (captureEffect) captureEffect->SetActive(false);
            break;
        case PlayerState::Die:
            // The burst takes the ship's place: it is hidden in the same frame.
            SpawnDeathEffect(EffectParent(), shownPosition(), Palette::CharacterColor(characterId), color, EffectSeed());
            // Hidden before the effects go: each removal refreshes visibility, and with
            // visibleInternal already false, losing Stealth or Blitz cannot bring the body back.
            // Entering Idle or a Reset shows it again.
            SetVisibleInternal(false);
            Sound("SFX_death");
            RemoveAllEffects();
            break;
        default: break;
    }
}

void PlayerView::Exit(PlayerState state) {
    // The shot is shown on leaving Shooting, whichever state follows, so the recoil and flash come
    // after the aiming time and not at its start.
    if (state == PlayerState::Shooting) {
        if (characterView) characterView->OnShoot();
        if (captureEffect) captureEffect->SetActive(false);
        if (gameManager) gameManager->ShakeCamera(0.3f);
        if (gameManager) gameManager->Vibrate(0.3f, 0.3f);
        Sound("SFX_shoot");
        SpawnMuzzleFlash(EffectParent(), shownPosition() + glm::vec3(0.0f, 1.0f, 0.0f), lastNoneZeroDirection, color, EffectSeed());
    } else if (state == PlayerState::ShootCooltime) {
        if (characterView) characterView->SetCapturing(true);
    }
}

void PlayerView::ReceivePlayerInfo(const PlayerData& seat) {
    const auto& d = seat.dynamic;
    if (!d || d->playerState == PlayerState::None) return;
    // The first NotPlaying goes through to stop the ship; repeats are ignored, so the view keeps
    // its last place and heading.
    if (d->playerState == PlayerState::NotPlaying && _playerState == PlayerState::NotPlaying) return;
    // Must come before the fields below: Enter writes currentSpeed, and the record's value has to
    // win. A death burst also uses the place shown before this record's position is taken in.
    SetPlayerState(d->playerState);
    targetPostion = d->position;
    smoothed_.Sample(targetPostion, engine::time().fixedTime);
    SetDirection(d->direction);
    currentSpeed = d->currentSpeed;
    skillGauge = d->skillGauge;
    // A record without stats keeps the earlier ones, so this never makes the pointer null.
    if (d->stats) stats = d->stats;
}

void PlayerView::OnWin() {
    if (characterView) characterView->OnWin();
}

void PlayerView::OnDefeat() {
    if (characterView) characterView->OnDefeat();
}

glm::vec3 PlayerView::shownPosition() const {
    return flyingAhead_ ? ahead_.position() : smoothed_.At(engine::time().interpolationFactor);
}

void PlayerView::FlyAhead(const PlayerData& seat) {
    auto* arbiter = GameArbiter::Instance();
    // Decided anew each frame; as soon as one condition fails, shownPosition goes back to the
    // smoothed record.
    flyingAhead_ = arbiter && arbiter->DrawsUserSeatAhead() && seat.dynamic && seat.dynamic->playerState != PlayerState::None;
    if (!flyingAhead_) return;
    const auto& t = engine::time();
    const bool moves = CanMove() && _playerState != PlayerState::Shooting && gameManager && gameManager->gameState() != GameState::Goal;
    OwnShipPrediction::Frame f;
    f.server = seat.dynamic->position;
    f.serverDirection = seat.dynamic->direction;
    f.input = seat.inputStream ? seat.inputStream->direction : glm::vec2(0.0f);
    // A ship that may not move is still stepped, with zero speed, so the prediction keeps
    // receiving the server's position.
    f.speed = moves ? currentSpeed : 0.0f;
    f.deltaTime = t.deltaTime;
    f.now = t.realtimeSinceStartup;
    ahead_.Step(f);
    aheadInput_ = f.input;
}

void PlayerView::Turn() {
    // Flown ahead, the ship turns with the person's stick, not the server's echo of it.
    const glm::vec2 heading = flyingAhead_ && aheadInput_ != glm::vec2(0.0f) ? aheadInput_ : _direction;
    // A released stick gives a zero heading, which has no angle, so the ship keeps facing as it
    // was.
    if (!modelObjectHolder || heading == glm::vec2(0.0f)) return;
    auto angles = modelObjectHolder->transform().localEulerAngles();
    // Only the yaw is replaced; pitch and roll keep their values.
    angles.y = Math::Vector2toDegree(heading);
    modelObjectHolder->transform().SetLocalEulerAngles(angles);
}

void PlayerView::MovePlayer() {
    const bool goal = gameManager && gameManager->gameState() == GameState::Goal;
    // A stopped ship, or any ship during a goal, is not repositioned: the body stays where it was
    // last placed.
    if (currentSpeed <= 0.0f || goal) {
        if (characterView) characterView->SetMoveSpeedRatio(0.0f);
        return;
    }
    if (modelObjectHolder) modelObjectHolder->transform().SetPosition(shownPosition());
    if (CanRotate()) Turn();
    // With a direction of length 0.5, a current speed of 5 and a top speed of 10, the ratio is
    // 0.25. Only the direction is capped at 1, so a current speed above the top speed gives a
    // ratio above 1.
    if (characterView) characterView->SetMoveSpeedRatio(std::min(1.0f, glm::length(_direction)) * currentSpeed / speed);
}

void PlayerView::OnLateUpdate(float deltaTime) {
    if (gameManager)
        if (auto seat = gameManager->SeatOf(uid)) {
            // Taken first so that everything below works from this frame's state; FlyAhead follows
            // because it reads the speed and state just copied.
            ReceivePlayerInfo(*seat);
            if (isCurrentUser) FlyAhead(*seat);
        }
    if (_playerState == PlayerState::Shooting) {
        Turn();  // aiming: the ship turns but stays put
    } else {
        MovePlayer();
    }
    // Reaching zero removes nothing here; an effect lasts until RemoveEffect is called, and its
    // time can run below zero.
    for (auto& [kind, e] : effects) e.durationInSec -= deltaTime;
    if (isCurrentUser && teamIndicator) teamIndicator->tint = CanCapture() ? color : deactiveColor;
    if (userIndicator) {
        // Swings between 4.94 and 5.46, one full pulse taking about 2.1 seconds.
        const float k = 5.2f * (1.0f + 0.05f * std::sin(float(engine::time().realtimeSinceStartup) * 3.0f));
        userIndicator->transform().SetLocalScale({k, 1.0f, k});
    }
    if (characterView) characterView->Tick(deltaTime);
}

void PlayerView::OnGoal(Team goalTeamId) {
    if (characterView) goalTeamId == teamId ? characterView->OnDefeat() : characterView->OnGoal();
    // Stays off until Reset turns it back on.
    if (teamIndicator) teamIndicator->gameObject().SetActive(false);
}

void PlayerView::Sound(const std::string& clip) {
    if (gameManager) gameManager->PlaySound(clip);
}

void PlayerView::Show() {
    gameObject().SetActive(true);
    Sound("Common_shipIn");
    if (characterView) {
        // Hidden with zero time first, then brought back over half a second; the order makes it a
        // fade in.
        characterView->EnterStealth(0.0f);
        characterView->ExitStealth(0.5f);
    }
    if (modelObjectHolder) SpawnAppearEffect(EffectParent(), modelObjectHolder->transform().position(), color, EffectSeed());
}

engine::GameObject* PlayerView::EffectParent() const {
    return transform().parent() ? &transform().parent()->gameObject() : nullptr;
}

std::uint32_t PlayerView::EffectSeed() {
    // The counter rises before use, so the first effect adds 7919 and the second 15838: bursts
    // from one ship get different seeds. Unsigned overflow simply wraps.
    return static_cast<std::uint32_t>(std::hash<std::string>{}(uid)) + 7919u * ++effectsMade_;
}

engine::GameObject* PlayerView::MakeEffectObject(PlayerEffectId kind) {
    // Without a body there is nothing to attach to, and the effect goes on with a null object,
    // which RemoveEffect checks for.
    if (!modelObjectHolder) return nullptr;
    auto& assets = ViewAssets::Get();
    auto* o = engine::GameObject::Create(std::string(engine::EnumToString(kind)) + "Effect", modelObjectHolder);
    const bool bubble = kind == PlayerEffectId::Shield || kind == PlayerEffectId::Invincibility;
    auto* r = o->AddComponent<engine::MeshRenderer>(bubble ? assets.sphere : assets.ring, assets.glow);
    if (kind == PlayerEffectId::Stun) {
        // Yellow sparks over the ship; the emitter's randomness is its own, never the match's.
        engine::ParticleSettings sparks;
        sparks.loop = true;
        sparks.rate = 30.0f;
        sparks.lifetime = {0.25f, 0.5f};
        sparks.speed = {2.0f, 4.0f};
        sparks.size = {0.25f, 0.45f};
        sparks.startColor = Palette::Stun;
        // The same colour with zero alpha, so sparks fade without changing hue.
        sparks.endColor = glm::vec4(glm::vec3(Palette::Stun), 0.0f);
        sparks.spreadDegrees = 60.0f;
        o->AddComponent<engine::ParticleEmitter>(sparks, assets.glow, static_cast<std::uint32_t>(std::hash<std::string>{}(uid)));
    }
    glm::vec4 c = Palette::EffectColor(kind);
    r->tint = glm::vec4(glm::vec3(c) * (bubble ? 0.45f : 0.9f), 1.0f);
    const float size = kind == PlayerEffectId::Shield ? 3.6f : kind == PlayerEffectId::Invincibility ? 3.2f
                                                                                                     : 3.0f;
    // Bubbles grow evenly; rings are scaled only across the ground plane.
    o->transform().SetLocalScale(bubble ? glm::vec3(size) : glm::vec3(size, 1.0f, size));
    o->transform().SetLocalPosition({0.0f, bubble ? 0.6f : 0.1f, 0.0f});
    return o;
}

void PlayerView::AddEffect(const ViewEffect& effect) {
    // A repeated kind keeps whichever time is longer: with 2 seconds left, a new 3 replaces it and
    // a new 1 is ignored. Both durations change together so the remaining time still matches its
    // starting length. Returning here also avoids a second effect object and a second sound.
    if (auto it = effects.find(effect.kind); it != effects.end()) {
        if (it->second.durationInSec < effect.durationInSec) {
            it->second.durationInSec = effect.durationInSec;
            it->second.initialDurationInSec = effect.initialDurationInSec;
        }
        return;
    }
    // Stored before the switch because SetShowDurationEffect looks the kind up in the map. The
    // reference stays valid, as map entries do not move.
    ViewEffect& e = effects[effect.kind] = effect;
    if (characterView) characterView->AddEffect(effect.kind);
    switch (effect.kind) {
        case PlayerEffectId::Invincibility: e.effectObject = MakeEffectObject(effect.kind); break;
        case PlayerEffectId::Stealth:
            Sound("stealth_start");
            SetShowDurationEffect(effect.kind, true);
            break;
        case PlayerEffectId::Root:
        case PlayerEffectId::Shield:
        case PlayerEffectId::Stun:
        case PlayerEffectId::Channeling:
            e.effectObject = MakeEffectObject(effect.kind);
            if (effect.kind == PlayerEffectId::Shield) Sound("shield_start");
            if (effect.kind == PlayerEffectId::Root || effect.kind == PlayerEffectId::Shield)
                SetShowDurationEffect(effect.kind, true);
            break;
        case PlayerEffectId::RootedChanneling: SetShowDurationEffect(effect.kind, true); break;
        case PlayerEffectId::Blitz:
            Sound("stealth_start");
            BlitzBurst();
            break;
    }
    // Last, since visible() asks both the effects map and the character view, which have just
    // changed.
    RefreshVisibility();
}

void PlayerView::RemoveEffect(PlayerEffectId kind) {
    auto it = effects.find(kind);
    if (it == effects.end()) return;
    // Copied out first, because erasing the entry ends the iterator's life.
    engine::GameObject* object = it->second.effectObject;
    effects.erase(it);
    if (characterView) characterView->RemoveEffect(kind);
    if (object) engine::Destroy(object);
    if (kind == PlayerEffectId::Stealth || kind == PlayerEffectId::Shield) Sound("Skill_shield&stealth_end_01");
    if (kind == PlayerEffectId::Blitz) {
        Sound("Common_shipIn");
        BlitzBurst();
    }
    RefreshVisibility();
}

// The streak where the ship leaves and where it lands, in the blitz's orange.
void PlayerView::BlitzBurst() {
    const glm::vec3 at = shownPosition() + glm::vec3(0.0f, 0.6f, 0.0f);
    // The last real heading, so a ship standing still streaks the way it faced; before any
    // movement it is zero and the burst points straight up. The flat y becomes world z.
    const glm::vec2 d = lastNoneZeroDirection;
    SpawnBurst(EffectParent(), at, glm::vec3(d.x, 0.3f, d.y), Palette::Blitz, 24, 50.0f, EffectSeed());
}

void PlayerView::RemoveAllEffects() {
    // The kinds are gathered first because RemoveEffect erases from the map, which would break a
    // loop running over it.
    std::vector<PlayerEffectId> kinds;
    for (auto& [k, e] : effects) kinds.push_back(k);
    for (auto k : kinds) RemoveEffect(k);
}

void PlayerView::SetShowDurationEffect(PlayerEffectId kind, bool onlyCurrentUser) {
    if (onlyCurrentUser && !isCurrentUser) return;
    // Clearing the rest leaves at most one effect marked, so the newest one to ask takes over the
    // bar.
    for (auto& [k, e] : effects) e.showDuration = false;
    if (auto it = effects.find(kind); it != effects.end()) it->second.showDuration = true;
}

}  // namespace Velkor
