/*
 * Turns a kill into a few bolts that wait and then speed to the kill counter. Spawn projects
 * scattered world points through the match camera once; from then on the bolts live in screen
 * pixels, so later camera moves do not shift them. Update steps them towards the target kept by
 * GameUI, moves their icons and drops those that have arrived.
 */
#include "view/hud/bolt_view.h"

#include "engine/scene/game_object.h"
#include "engine/scene_render/camera_component.h"
#include "engine/time/time.h"
#include "engine/ui/ui_root.h"
#include "view/hud/game_ui.h"
#include "view/hud/shape_icon.h"
#include "view/look/view_random.h"
#include "view/match/game_manager_view.h"

#include <algorithm>
#include <cmath>

namespace Velkor {
namespace {

constexpr float kIconSize = 28.0f;  // reference pixels

}  // namespace

bool BoltView::Step(float deltaTime, glm::vec2 target, float pixelScale) {
    if (rotateAnimation) rotation += torque * deltaTime;
    if (!collectingAnimation) return false;
    // The frame that uses up the wait still returns here, so the flight starts on the next one.
    if (remainTime > 0.0f) {
        remainTime -= deltaTime;
        return false;
    }
    moveTime += deltaTime;
    const glm::vec2 to = target - position;
    const float distance = glm::length(to);
    // The speed grows with the flight time: at 0.5 seconds, a 0.02 second frame at scale 1 covers
    // 0.5 * 0.02 * 2400 = 24 pixels.
    const float step = moveTime * deltaTime * moveSpeed * pixelScale;
    // Landing on the target once the step reaches it prevents overshoot and a division by a zero
    // distance.
    position = distance <= step ? target : position + to * (step / distance);
    return glm::length(target - position) <= BoltViewSpawner::kArrivalPixels * pixelScale;
}

float BoltViewSpawner::PixelScale() const { return layer && layer->ui() ? layer->ui()->scale() : 1.0f; }

void BoltViewSpawner::Spawn(glm::vec3 position) {
    auto& random = ViewRandom();
    const float n = countRange.RandomValue(random);
    if (n <= 0.0f || !gameManager || !gameManager->cameraObject) return;
    auto* camera = gameManager->cameraObject->GetComponent<engine::CameraComponent>();
    if (!camera) return;
    const glm::vec2 screen = layer && layer->ui() ? layer->ui()->screenSize() : glm::vec2(gameManager->screen);
    const int count = static_cast<int>(std::ceil(n));
    for (int i = 0; i < count; ++i) {
        const glm::vec3 at = position + glm::vec3(posXZRange.RandomValue(random), posYRange.RandomValue(random), posXZRange.RandomValue(random));
        const glm::vec3 v = camera->WorldToViewportPoint(at, screen.x / std::max(screen.y, 1.0f));
        if (v.z <= 0.0f) continue;  // behind the camera: nowhere to start from
        BoltView bolt;
        // Viewport y runs up and screen y down: 0.25 on a screen 720 pixels high becomes 540.
        bolt.position = {v.x * screen.x, (1.0f - v.y) * screen.y};
        bolt.rotation = random.Range(0.0f, 360.0f);
        bolt.torque = random.Range(-360.0f, 360.0f);
        bolt.remainTime = remainTimeRange.RandomValue(random);
        if (layer) {
            bolt.icon = &layer->Add<ShapeIcon>("bolt");
            bolt.icon->layers = BoltIconLayers();
            bolt.icon->raycastTarget = false;
            bolt.icon->blocksPointer = false;
        }
        bolts.push_back(bolt);
    }
}

void BoltViewSpawner::Update() {
    if (!gameUI) return;  // nowhere to fly to: they stay where they are
    const float scale = PixelScale();
    const float dt = engine::time().deltaTime;
    const glm::vec2 origin = layer ? layer->computedRect().min : glm::vec2(0.0f);
    for (auto it = bolts.begin(); it != bolts.end();) {
        if (it->Step(dt, gameUI->boltTargetPos, scale)) {
            // The bolt holds only a plain pointer to its icon, so the icon is detached before the
            // entry that knows it is erased.
            if (it->icon) it->icon->Detach();
            if (gameUI->killCount.widget) gameUI->killCount.Punch();
            it = bolts.erase(it);
            continue;
        }
        if (it->icon) {
            it->icon->rotation = it->rotation;
            // Screen pixels become the layer's own units: pixel 500, with the layer starting at
            // 100 and a scale of 2, gives 200.
            it->icon->rect = engine::ui::RectTransform::At({0.0f, 0.0f}, (it->position - origin) / scale, glm::vec2(kIconSize));
            it->icon->rect.pivot = {0.5f, 0.5f};
        }
        ++it;
    }
}

}  // namespace Velkor
