/*
 * Runs a turntable scene that shows one ship at a chosen spot on the screen. Awake builds the
 * camera, sky and pad, and must come first, since Update uses the pad and camera unchecked.
 * ShowCharacter replaces the ship and restarts its landing. The drag calls set yaw and the idle
 * spin, and Update turns yaw and landing progress into transforms each frame.
 */
#include "ui/menu/character_stage.h"

#include "engine/render/mesh.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/ui_layer.h"
#include "view/look/palette.h"
#include "view/look/ship_models.h"
#include "view/look/view_assets.h"
#include "view/scenery/skybox_blender.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Velkor {

namespace {
constexpr float kCameraDistance = 9.0f;
constexpr float kCameraPitch = 28.0f;  // degrees above the pad
const glm::vec3 kShipAt{0.0f, 0.6f, 0.0f};

// A sky of the ship's own colour: deep above, lighter towards the horizon.
SkyboxData SkyFor(CharacterId id) {
    const glm::vec3 hull = glm::vec3(Palette::CharacterColor(id));
    SkyboxData sky;
    sky.top = glm::vec4(glm::mix(glm::vec3(0.04f, 0.07f, 0.13f), hull, 0.18f), 1);
    sky.horizon = glm::vec4(glm::mix(glm::vec3(0.14f, 0.22f, 0.34f), hull, 0.35f), 1);
    return sky;
}
}  // namespace

void CharacterStage::Awake() {
    auto& assets = ViewAssets::Get();
    camera_ = engine::GameObject::Create("MenuCamera", &gameObject());
    auto* cam = camera_->AddComponent<engine::CameraComponent>();
    cam->clearColor = {0.05f, 0.08f, 0.13f, 1};
    cam->lens.fieldOfView = 40.0f;

    auto* skyObject = engine::GameObject::Create("Sky", &gameObject());
    auto skyMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Sky, engine::RenderQueue::Opaque, glm::vec4(1));
    const auto base = SkyFor(CharacterId::None);
    skyMaterial->SetColor("_SkyTop", base.top);
    skyMaterial->SetColor("_SkyHorizon", base.horizon);
    static const auto sphere = std::make_shared<const engine::MeshData>(engine::MakeSphere(1, 16, 24));
    skyObject->AddComponent<engine::MeshRenderer>(sphere, skyMaterial);
    skyObject->transform().SetLocalScale(glm::vec3(400));
    sky_ = skyObject->AddComponent<SkyboxBlender>();

    pad_ = engine::GameObject::Create("Pad", &gameObject());
    auto* disc = pad_->AddComponent<engine::MeshRenderer>(assets.disc, assets.lit);
    disc->tint = Palette::Hex(0x2C3E55);
    pad_->transform().SetLocalScale({3.2f, 1, 3.2f});
    auto* rim = engine::GameObject::Create("PadRim", pad_);
    static const auto ring = std::make_shared<const engine::MeshData>(MakeRing(0.92f, 1.0f, 48));
    rim->AddComponent<engine::MeshRenderer>(ring, assets.glow)->tint = Palette::BlueLight;
    rim->transform().SetLocalPosition({0, 0.02f, 0});
    PlaceCamera();
}

void CharacterStage::ShowCharacter(CharacterId id) {
    if (id == shownCharacter && ship_) return;
    shownCharacter = id;
    if (ship_) engine::Destroy(ship_);
    // A child of the pad, so it turns with it and takes on the pad's scale.
    ship_ = engine::GameObject::Create("Ship", pad_);
    auto mesh = std::make_shared<const engine::MeshData>(MakeShip(id, Palette::CharacterColor(id), Palette::Blue));
    ship_->AddComponent<engine::MeshRenderer>(mesh, ViewAssets::Get().lit);
    landing_ = 0.0f;
    if (sky_) sky_->Transit(SkyFor(id), blendingTime);
}

void CharacterStage::BeginDrag(float) {
    // Stops Update from turning the pad on its own while it is dragged.
    spinning = false;
    dragStartYaw_ = yaw;
}

// Measured from the yaw at the start of the drag, so repeated calls do not add up: from 300 to 200
// gives the start yaw plus 100 * dragFactor.
void CharacterStage::Drag(float startX, float currentX) { yaw = dragStartYaw_ + (startX - currentX) * dragFactor; }

void CharacterStage::EndDrag(float startX, float currentX) {
    Drag(startX, currentX);
    spinning = true;
    // Update subtracts the spin, so after a drag to the left -1 raises yaw, as the drag itself did
    // when both factors are positive. A drag of no length counts as one to the right.
    spinDirection = currentX - startX < 0.0f ? -1.0f : 1.0f;
}

void CharacterStage::Update() {
    // Unscaled, so the stage keeps its pace when game time is slowed or stopped.
    const float dt = engine::time().unscaledDeltaTime;
    if (spinning) yaw -= spinSpeed * dt * spinDirection;
    // fmod keeps the sign, so 360 is added first: -10 becomes 350.
    yaw = std::fmod(yaw + 360.0f, 360.0f);
    // The lower limit on the time avoids dividing by zero when blendingTime is 0.
    if (landing_ < 1.0f) landing_ = std::min(1.0f, landing_ + dt / std::max(0.01f, blendingTime));
    if (ship_) {
        // Down from above, slowing as it lands.
        const float ease = 1.0f - (1.0f - landing_) * (1.0f - landing_);
        // At landing_ 0.5, ease is 0.75: the ship is 0.75 above its resting height and at 0.85 of
        // its full size.
        ship_->transform().SetLocalPosition({0, (kShipAt.y + (1.0f - ease) * 3.0f) / 1.0f, 0});
        // The 1 / 3.2 undoes the pad's own scale in x and z.
        ship_->transform().SetLocalScale(glm::vec3(1.0f / 3.2f, 1.0f, 1.0f / 3.2f) * (0.4f + 0.6f * ease));
    }
    pad_->transform().SetLocalEulerAngles({0, yaw, 0});
    PlaceCamera();
}

void CharacterStage::PlaceCamera() {
    auto* cam = camera_->GetComponent<engine::CameraComponent>();
    glm::vec2 screen{1280, 720};
    if (auto* ui = engine::ui::CurrentUi()) screen = ui->screenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    // Aim away from the ship so it shows at viewportTarget rather than the middle.
    const float halfH = std::tan(glm::radians(cam->lens.fieldOfView * 0.5f)) * kCameraDistance;
    // At the ship's distance a 40 degree lens sees about 3.28 units up from the centre, so about
    // 5.82 to the side at 16:9.
    const float halfW = halfH * aspect;
    // viewportTarget.y counts down from the top, hence the flip. An x of 0.75 gives ndcX 0.5, and
    // the camera slides left by half of halfW.
    const float ndcX = viewportTarget.x * 2.0f - 1.0f, ndcY = 1.0f - viewportTarget.y * 2.0f;
    const float pitch = glm::radians(kCameraPitch);
    const glm::vec3 eye0 = kShipAt + glm::vec3(0, std::sin(pitch), -std::cos(pitch)) * kCameraDistance;
    engine::Camera look;
    look.LookAt(eye0, kShipAt);
    // Sliding the camera sideways moves the ship the other way on screen, without turning it.
    const glm::vec3 right = look.rotation * glm::vec3(1, 0, 0), up = look.rotation * glm::vec3(0, 1, 0);
    const glm::vec3 eye = eye0 - right * (ndcX * halfW) - up * (ndcY * halfH);
    camera_->transform().SetPosition(eye);
    camera_->transform().SetRotation(look.rotation);
}

}  // namespace Velkor
