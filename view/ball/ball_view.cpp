/*
 * Shows the ball from the room's records. Start notes the scene scale and resets the look; Follow
 * then takes a record, updates state, scale, light, smoothed position and colours, and passes the
 * holder to MarkHolder for the ring. color_ keeps the free or holder's colour, while the shot look
 * is worked out afresh from state and velocity and laid over it.
 */
#include "view/ball/ball_view.h"

#include "core/math/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/trail_renderer.h"
#include "engine/time/time.h"
#include "view/look/palette.h"
#include "view/match/game_manager_view.h"
#include "view/player/player_view.h"

#include <cmath>

namespace Velkor {

void BallView::Start() {
    // Taken before Reset, which puts this scale back; Follow also measures growth against it.
    initialScale = transform().localScale();
    Reset();
}

void BallView::Reset() {
    ballState = BallState::Normal;
    velocity = glm::vec3(0.0f);
    capturedByUid.clear();
    transform().SetLocalScale(initialScale);
    if (arrowSpriteRenderer) arrowSpriteRenderer->gameObject().SetActive(false);
    if (holderMarker) holderMarker->SetActive(false);
    SetColor(neutralColor);
    if (light) {
        light->range = initialLightRange;
        light->intensity = initialLightIntencity;
    }
}

bool BallView::shot() const {
    // Height is left out: a velocity of (15, 9, 20) has a ground speed of 25 and just counts.
    return ballState == BallState::Normal && glm::length(glm::vec2(velocity.x, velocity.z)) >= kShotSpeed;
}

glm::vec3 BallView::shownPosition() const { return smoothed_.At(engine::time().interpolationFactor); }

void BallView::Follow(const BallData* record) {
    if (!record || record->ballState == BallState::None) return;
    ballState = record->ballState;
    transform().SetLocalScale(record->localScale);
    // Growth against the starting size: at 1.5 times the scale, a light range of 12 becomes 18.
    const float k = initialScale.x != 0.0f ? record->localScale.x / initialScale.x : 1.0f;
    if (light) {
        light->range = k * initialLightRange;
        light->intensity = k * initialLightIntencity;
    }
    velocity = record->velocity;
    // Sampled first, so the position read on the next line takes in this record.
    smoothed_.Sample(record->position, engine::time().fixedTime);
    transform().SetLocalPosition(shownPosition());

    PlayerView* holder = gameManager ? gameManager->GetPlayerView(record->capturedUid) : nullptr;
    // Done on a change of holder and not for every record, since SetColor clears the trail. A
    // holder without a view keeps the previous colour.
    if (record->capturedUid != capturedByUid) {
        capturedByUid = record->capturedUid;
        if (holder) SetColor(holder->color);
        else if (capturedByUid.empty()) SetColor(neutralColor);
    }
    // The shot look wins over the last holder's colour while the ball is fast.
    if (body) body->tint = shot() ? Palette::BallShot : color_;
    if (trail) {
        const glm::vec4 c = shot() ? Palette::BallShot : color_;
        trail->startColor = glm::vec4(glm::vec3(c), 0.9f);
        trail->endColor = glm::vec4(glm::vec3(c), 0.0f);
        // With k at 1 and the default width, the trail is 1.6 wide for a shot and 0.72 otherwise.
        trail->startWidth = k * initialTrailWidth * (shot() ? 1.0f : 0.45f);
        trail->time = shot() ? 0.45f : 0.15f;
    }
    const bool held = ballState == BallState::Captured;
    MarkHolder(held ? holder : nullptr);
    if (arrowSpriteRenderer) {
        arrowSpriteRenderer->gameObject().SetActive(held && holder);
        if (held && holder) {
            auto angles = arrowSpriteRenderer->transform().localEulerAngles();
            angles.y = Math::Vector2toDegree(holder->lastNoneZeroDirection);
            arrowSpriteRenderer->transform().SetLocalEulerAngles(angles);
        }
    }
}

void BallView::MarkHolder(const PlayerView* holder) {
    if (!holderMarker) return;
    // A ship whose model is hidden gets no ring.
    const bool on = holder && holder->modelObjectHolder && holder->modelObjectHolder->activeInHierarchy();
    holderMarker->SetActive(on);
    if (!on) return;
    holderMarker->transform().SetPosition(holder->shownPosition() + glm::vec3(0.0f, 0.08f, 0.0f));
    // Pulses by 8 percent either way, about 5.7 to 6.7, roughly every 0.7 seconds of real time.
    const float k = 6.2f * (1.0f + 0.08f * std::sin(float(engine::time().realtimeSinceStartup) * 9.0f));
    holderMarker->transform().SetLocalScale({k, 1.0f, k});
    if (auto* r = holderMarker->GetComponent<engine::MeshRenderer>()) r->tint = glm::vec4(glm::mix(glm::vec3(holder->color), glm::vec3(1.0f), 0.55f), 1.0f);
}

void BallView::SetColor(glm::vec4 c) {
    color_ = c;
    if (body) body->tint = c;
    if (arrowSpriteRenderer) arrowSpriteRenderer->tint = c;
    if (light) light->color = glm::vec3(c);
    if (trail) {
        // Drops the stretch laid down under the previous colour.
        trail->Clear();
        trail->startColor = glm::vec4(glm::vec3(c), 0.9f);
        trail->endColor = glm::vec4(glm::vec3(c), 0.0f);
    }
}

}  // namespace Velkor
