/*
 * Turns spawn events for lasers, EMPs and bombs into scene objects that animate on their own and
 * then destroy themselves. MakeSkillObjectView reads the event's record, fills in a view's owner,
 * game manager and timings, and calls SetUp last, because SetUp already plays sounds or takes
 * colours through those fields. From then on Update drives two phases, a warning or flight and
 * then a beam or hit ring, with Emit as the switch between them. EntityView gives both kinds their
 * owner colour, sound and removal from the game manager.
 */
#include "view/skills/skill_views.h"

#include "arbiter/records/game_objects.h"
#include "core/math/math.h"
#include "engine/loop/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/line_renderer.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/time/time.h"
#include "rules/skills/skill_manager.h"
#include "view/look/palette.h"
#include "view/look/view_assets.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

namespace Velkor {
namespace {

// The skills' reach and timing as the look draws them, from the skills' settings.
// Reach and speed as the skills' settings give them; these only stand in when none are loaded.
constexpr float kEmpArea = 7.0f, kEmpSpeed = 45.0f, kBombArea = 3.5f, kBombSpeed = 30.0f;

// The member pointer lets one lookup serve every setting. A value of zero or less counts as unset,
// so an EMP areaRange of 0 yields the fallback 7, and callers that pass a positive fallback can
// rely on a positive result.
float Setting(Skills::SkillId id, float Skills::SkillBaseSettings::*field, float fallback) {
    auto* skills = SkillManager::Instance();
    auto settings = skills ? skills->Get(id) : nullptr;
    return settings && settings.get()->*field > 0.0f ? settings.get()->*field : fallback;
}
constexpr glm::vec4 kEnemyWarn = Palette::Hex(0xEB5757), kAllyWarn = Palette::Hex(0x8EC5FF), kEmp = Palette::Hex(0x56CCF2),
                    kBomb = Palette::Hex(0xF2994A);

}  // namespace

glm::vec4 EntityView::ownerColor() const {
    if (ownerPlayer) return ownerPlayer->color;
    return ally() ? kAllyWarn : kEnemyWarn;
}

// Without an owner view or a game manager the answer is false, so an unknown owner counts as an
// enemy.
bool EntityView::ally() const {
    return ownerPlayer && gameManager && !ownerPlayer->IsEnemyAganist(gameManager->userPlayerView);
}

void EntityView::Sound(const std::string& clip) {
    if (gameManager) gameManager->PlaySound(clip);
}

// Takes remainWarnTime as the full charge time, so the caller must set it first, along with the
// owner and the game manager. Only x and z of the two points matter: the beam lies flat at a fixed
// height.
void LaserView::SetUp(glm::vec3 from, glm::vec3 to) {
    warnTime = remainWarnTime;
    Sound("laser_charging");
    const glm::vec3 d = to - from;
    const float length = glm::length(glm::vec2(d.x, d.z));
    transform().SetPosition({from.x, 0.6f, from.z});
    transform().SetLocalEulerAngles({0.0f, Math::Vector2toDegree(glm::vec2(d.x, d.z)), 0.0f});
    // Turns the owner's model to face along the shot. Only yaw is replaced, so the model keeps its
    // own pitch and roll.
    if (ownerPlayer && ownerPlayer->modelObjectHolder) {
        auto angles = ownerPlayer->modelObjectHolder->transform().localEulerAngles();
        angles.y = transform().localEulerAngles().y;
        ownerPlayer->modelObjectHolder->transform().SetLocalEulerAngles(angles);
    }
    auto& assets = ViewAssets::Get();
    warnLine = gameObject().AddComponent<engine::LineRenderer>(assets.glow);
    // Both lines run along local z from the origin; the yaw set above aims them at the target.
    warnLine->positions = {{0, 0, 0}, {0, 0, length}};
    warnLine->startWidth = warnLine->endWidth = 0.35f;
    beam = gameObject().AddComponent<engine::LineRenderer>(assets.glow);
    beam->positions = warnLine->positions;
    beam->startWidth = beam->endWidth = width;
    // White-hot, tinged with whoever fired it.
    beam->startColor = beam->endColor = glm::vec4(glm::mix(glm::vec3(ownerColor()), glm::vec3(1.0f, 0.95f, 0.85f), 0.45f), 1.0f);
    // The beam must exist, switched off, before the Update below, since that call may already
    // reach Emit and switch it on.
    beam->SetEnabled(false);
    // Applies the first colour and width now, so the warning line is not shown with its default
    // look. It also uses up one frame's time of the charge.
    Update();
}

// Rises from 0 to 0.5 as the charge runs down: with warnTime 0.8 and 0.4 left it gives (1 - 0.5) *
// 0.5 = 0.25. A zero warnTime skips the division and gives the final 0.5.
float LaserView::warnAlpha() const { return warnTime > 0.0f ? (1.0f - remainWarnTime / warnTime) * 0.5f : 0.5f; }

void LaserView::Update() {
    const float dt = engine::time().deltaTime;
    if (!emitted_) {
        remainWarnTime = std::max(0.0f, remainWarnTime - dt);
        const glm::vec4 c = ownerColor();
        // Additive: fading is scaling the colour. The line also thickens as the charge builds.
        if (warnLine) {
            warnLine->startColor = warnLine->endColor = glm::vec4(glm::vec3(c) * warnAlpha() * 2.0f, 1.0f);
            // Goes from 0.4 at the start to 1.2 at full charge; halfway, with alpha 0.25, it is
            // 0.8.
            warnLine->widthMultiplier = 0.4f + 1.6f * warnAlpha();
        }
        if (remainWarnTime <= 0.0f) Emit();
        return;
    }
    remainEmitTime -= dt;
    // The beam narrows as its time runs out but keeps a fifth of its width: with 0.4 seconds in
    // total, the floor takes over once less than 0.08 is left.
    if (beam) beam->widthMultiplier = std::max(0.2f, remainEmitTime / laserDurationInSec);
    if (remainEmitTime <= 0.0f) engine::Destroy(&gameObject());
}

void LaserView::Emit() {
    emitted_ = true;
    Sound("laser_discharging");
    if (warnLine) warnLine->SetEnabled(false);
    if (beam) beam->SetEnabled(true);
    remainEmitTime = laserDurationInSec;
}

void ProjectileView::SetUp(glm::vec3 from, glm::vec3 to, float range) {
    start = from;
    end = to;
    // Kept as a diameter, so the code that sizes the rings halves it again: a range of 7 is stored
    // as 14.
    areaRange = 2.0f * range;
    direction = end - start;
    targetDistance = glm::length(direction);
    // Start and end at the same point leave a zero direction instead of dividing by zero.
    if (targetDistance > 0.0f) direction /= targetDistance;
    movedDistance = 0.0f;
    transform().SetPosition(start);
    if (warn) {
        // Moved out from under the projectile so that the landing circle stays at the target while
        // the shell flies. It no longer goes when the projectile is destroyed, so Update destroys
        // it separately.
        warn->transform().SetParent(transform().parent(), false);
        warn->transform().SetPosition({end.x, 0.08f, end.z});
        warn->transform().SetLocalScale(glm::vec3(areaRange * 0.5f, 1.0f, areaRange * 0.5f));
        warn->gameObject().SetActive(true);
    }
}

void ProjectileView::Update() {
    const float dt = engine::time().deltaTime;
    // A remaining time of zero or less means still in flight. Emit makes it positive to start the
    // hit phase, so durationAfterEmit has to be above zero.
    if (remainTimeAfterEmit <= 0.0f) {
        ProcessProjectile(dt);
        return;
    }
    remainTimeAfterEmit -= dt;
    if (hitEffect) {
        const float t = 1.0f - remainTimeAfterEmit / durationAfterEmit;
        // The hit ring grows from 0.6 to 1.2 times the range: for a range of 7, from 4.2 to 8.4.
        const float r = areaRange * 0.5f * (0.6f + 0.6f * t);
        hitEffect->transform().SetLocalScale({r, 1.0f, r});
    }
    if (remainTimeAfterEmit <= 0.0f) {
        if (warn) engine::Destroy(&warn->gameObject());
        engine::Destroy(&gameObject());
    }
}

void ProjectileView::ProcessProjectile(float deltaTime) {
    movedDistance += projectileSpeed * deltaTime;
    // With zero distance the first step of any length passes the target, so the hit comes at once.
    if (movedDistance > targetDistance) {
        Emit();
        return;
    }
    const float t = targetDistance > 0.0f ? movedDistance / targetDistance : 1.0f;
    // The tint already carries the last frame's fade, so its alpha is divided out before the new
    // one goes in: a colour scaled by 0.25 is restored, then scaled by 0.5.
    if (warn) warn->tint = glm::vec4(glm::vec3(warn->tint) / std::max(0.01f, warn->tint.a) * t, t);
    // The factor 4t(1 - t) is 0 at both ends and 1 midway, so arcHeight is the peak above the
    // straight path. At height 6, a quarter of the way adds 4.5.
    const glm::vec3 at = start + direction * t * targetDistance + glm::vec3(0.0f, 4.0f * t * (1.0f - t) * arcHeight, 0.0f);
    transform().SetPosition(at);
}

void ProjectileView::Emit() {
    // The last step overshoots the target, so the view is put exactly on the end point, where the
    // hit ring then shows.
    transform().SetPosition(end);
    remainTimeAfterEmit = durationAfterEmit;
    if (hitEffect) hitEffect->SetActive(true);
    if (projectTileObject) projectTileObject->SetActive(false);
    if (warn) warn->gameObject().SetActive(false);
    if (!hitSound.empty()) Sound(hitSound);
}

// Runs whether the view's own timer or an outside call destroyed it, so the game manager is told
// in both cases.
void EntityView::OnDestroy() {
    if (gameManager) gameManager->RemoveEntity(this);
}

namespace {

// Builds the view with its shell, landing circle and hit ring as children. Both rings start
// inactive: SetUp shows the first, Emit the second.
ProjectileView* MakeProjectile(GameManagerView& host, const GameEventEntity& event, glm::vec4 color, float size) {
    auto& assets = ViewAssets::Get();
    auto* o = engine::GameObject::Create(std::string(engine::EnumToString(event.objectType)) + "View", &host.gameObject());
    auto* view = o->AddComponent<ProjectileView>();
    auto* shell = engine::GameObject::Create("Shell", o);
    shell->transform().SetLocalScale(glm::vec3(size));
    shell->transform().SetLocalPosition({0, 1.0f, 0});
    shell->AddComponent<engine::MeshRenderer>(assets.sphere, assets.glow)->tint = color;
    view->projectTileObject = shell;
    auto* warn = engine::GameObject::Create("Warn", o);
    view->warn = warn->AddComponent<engine::MeshRenderer>(assets.ring, assets.glow);
    view->warn->tint = color;
    warn->SetActive(false);
    auto* hit = engine::GameObject::Create("Hit", o);
    hit->AddComponent<engine::MeshRenderer>(assets.ring, assets.glow)->tint = color;
    hit->transform().SetLocalPosition({0, 0.1f, 0});
    hit->SetActive(false);
    view->hitEffect = hit;
    return view;
}

// The record type needs owner, start and end. It is parsed before any object is created, so a
// failed read leaves nothing behind in the scene.
template <class O>
EntityView* MakeProjectileView(GameManagerView& host, const GameEventEntity& event, glm::vec4 color, float size, float speed,
                               float area, float afterEmit, float arc, const char* launchSound, const char* hitSound) {
    auto o = event.ParseObject<O>();
    if (!o) return nullptr;
    auto* p = MakeProjectile(host, event, color, size);
    p->projectileSpeed = speed;
    p->durationAfterEmit = afterEmit;
    p->arcHeight = arc;
    p->entityId = event.entityId;
    p->owner = o->owner;
    p->ownerPlayer = host.GetPlayerView(o->owner);
    p->gameManager = &host;
    p->hitSound = hitSound;
    p->Sound(launchSound);
    // The landing circle says whose it is.
    if (p->warn) p->warn->tint = p->ownerColor();
    // Comes last because it starts from the speed, owner and tint set above.
    p->SetUp(o->start, o->end, area);
    return p;
}

}  // namespace

EntityView* MakeSkillObjectView(GameManagerView& host, const GameEventEntity& event) {
    switch (event.objectType) {
        case GameObjectType::Laser: {
            auto o = event.ParseObject<GameObjectLaser>();
            if (!o) return nullptr;
            auto* object = engine::GameObject::Create("LaserView", &host.gameObject());
            auto* laser = object->AddComponent<LaserView>();
            laser->entityId = event.entityId;
            laser->owner = o->owner;
            laser->ownerPlayer = host.GetPlayerView(o->owner);
            laser->gameManager = &host;
            using Base = Skills::SkillBaseSettings;
            // Both times get the same value, as SetUp copies the remaining one into the total. The
            // view's own defaults serve as fallbacks here.
            laser->warnTime = laser->remainWarnTime = Setting(Skills::SkillId::Laser, &Base::warnDurationInSec, laser->warnTime);
            laser->laserDurationInSec = Setting(Skills::SkillId::Laser, &Base::laserDurationInSec, laser->laserDurationInSec);
            laser->width = Setting(Skills::SkillId::Laser, &Base::width, laser->width);
            laser->SetUp(o->start, o->end);
            return laser;
        }
        // No arc height, so the EMP flies straight, and its ring lasts 1 second.
        case GameObjectType::Emp:
            return MakeProjectileView<GameObjectEmp>(host, event, kEmp, 1.0f, Setting(Skills::SkillId::Emp, &Skills::SkillBaseSettings::projectileSpeed, kEmpSpeed),
                                                     Setting(Skills::SkillId::Emp, &Skills::SkillBaseSettings::areaRange, kEmpArea), 1.0f, 0.0f, "EMP_shoot",
                                                     "EMP_explosion");
        // The radius comes from rangeOfEachBomb, not areaRange. The shell arcs 6 units high and
        // the ring lasts 3 seconds.
        case GameObjectType::Bomb:
            return MakeProjectileView<GameObjectBomb>(host, event, kBomb, 0.8f,
                                                      Setting(Skills::SkillId::Bomb, &Skills::SkillBaseSettings::projectileSpeed, kBombSpeed),
                                                      Setting(Skills::SkillId::Bomb, &Skills::SkillBaseSettings::rangeOfEachBomb, kBombArea), 3.0f, 6.0f,
                                                      "Skill_bomb_launch_01", "bombExplosion_small");
    }
    // Any other object type has no view here, so callers must handle null for that as well.
    return nullptr;
}

}  // namespace Velkor
