/*
 * Builds a ship on a pad with its sky and camera, and swaps one ship for another in two timed
 * halves. ShowCharacter and Replay note what comes next and start the leaving half; Update
 * advances progress_ and, when that half is full, calls Arrive, which replaces the ship object and
 * starts the arriving half. The drag methods change yaw and the spin fields, and Update turns yaw
 * into the pad's rotation, which the ship follows as its child. Awake must run first, since it
 * creates the pad and camera the other steps use.
 */
#include "screens/menu/character_stage.h"

#include "engine/render/mesh.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/ui_layer.h"
#include "screens/kit/screen_hooks.h"
#include "view/look/palette.h"
#include "view/look/ship_models.h"
#include "view/look/view_assets.h"
#include "view/scenery/skybox_blender.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Velkor {

namespace {
// Half the width and height of the world the camera keeps in view around the pad.
constexpr float kViewHalfWidth = 6.5f, kViewHalfHeight = 8.0f;
// Applied as the pad's x and z scale, which its children inherit; ApplyShip divides it out again
// for the ship.
constexpr float kPadRadius = 4.0f;
constexpr float kCameraPitch = 28.0f;  // degrees above the pad
const glm::vec3 kShipAt{0.0f, 0.6f, 0.0f};

// Each ship's own sky: deep above, lighter towards the horizon.
SkyboxData SkyFor(CharacterId id) {
    SkyboxData sky;
    auto set = [&](std::uint32_t top, std::uint32_t horizon) {
        sky.top = Palette::Hex(top);
        sky.horizon = Palette::Hex(horizon);
    };
    switch (id) {
        case CharacterId::Bomber: set(0x1B1035, 0x6B3F8F); break;
        case CharacterId::Defender: set(0x0B2030, 0x2E7D8C); break;
        case CharacterId::Cruiser: set(0x0D1233, 0x3D4FA8); break;
        case CharacterId::Fighter: set(0x2A0F12, 0xB4533A); break;
        case CharacterId::Stealth: set(0x0A0A18, 0x4A3A78); break;
        case CharacterId::Jumper: set(0x0B2416, 0x3E8E5A); break;
        // Also the sky used before a ship is chosen, as Awake asks for CharacterId::None.
        default: set(0x0B1220, 0x23344A); break;
    }
    return sky;
}
}  // namespace

void CharacterStage::Awake() {
    auto& assets = ViewAssets::Get();
    camera_ = engine::GameObject::Create("MenuCamera", &gameObject());
    auto* cam = camera_->AddComponent<engine::CameraComponent>();
    cam->clearColor = {0.05f, 0.08f, 0.13f, 1};
    cam->lens.fieldOfView = 40.0f;
    cam->lens.farClipPlane = 2000.0f;

    auto* skyObject = engine::GameObject::Create("Sky", &gameObject());
    auto skyMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Sky, engine::RenderQueue::Opaque, glm::vec4(1));
    const auto base = SkyFor(CharacterId::None);
    skyMaterial->SetColor("_SkyTop", base.top);
    skyMaterial->SetColor("_SkyHorizon", base.horizon);
    // Static, so stages created later share this mesh instead of building it again.
    static const auto sphere = std::make_shared<const engine::MeshData>(engine::MakeSphere(1, 16, 24));
    skyObject->AddComponent<engine::MeshRenderer>(sphere, skyMaterial);
    skyObject->transform().SetLocalScale(glm::vec3(400));
    sky_ = skyObject->AddComponent<SkyboxBlender>();

    pad_ = engine::GameObject::Create("Pad", &gameObject());
    auto* disc = pad_->AddComponent<engine::MeshRenderer>(assets.disc, assets.lit);
    disc->tint = Palette::Hex(0x2C3E55);
    pad_->transform().SetLocalScale({kPadRadius, 1, kPadRadius});
    auto* rim = engine::GameObject::Create("PadRim", pad_);
    static const auto ring = std::make_shared<const engine::MeshData>(MakeRing(0.92f, 1.0f, 48));
    rim->AddComponent<engine::MeshRenderer>(ring, assets.glow)->tint = Palette::BlueLight;
    rim->transform().SetLocalPosition({0, 0.02f, 0});
    // Gives the camera a valid position before the first Update.
    PlaceCamera();
}

// The choice is stored before the checks so that it counts even while a ship is leaving: with A
// shown, picking B and then C during A's exit brings in C and never B. With no ship yet there is
// nothing to send away, so the arrival starts directly.
void CharacterStage::ShowCharacter(CharacterId id) {
    next_ = id;
    if (!ship_) return Arrive(id);
    // One already on its way out makes room for whichever was chosen last.
    if (phase_ == Phase::Leaving || id == shownCharacter) return;
    Leave();
}

// Works only from Idle, so it cannot overwrite a choice that is still waiting for its turn.
void CharacterStage::Replay() {
    if (!ship_ || phase_ != Phase::Idle) return;
    next_ = shownCharacter;
    Leave();
}

void CharacterStage::Leave() {
    phase_ = Phase::Leaving;
    progress_ = 0.0f;
    if (swapLook == SwapLook::Land) Play("Upgrade_TakingOff");
}

// Runs for the first ship and at the end of each leaving half. Resetting progress_ and calling
// ApplyShip at once puts the new ship in its starting pose, raised or fully dissolved, so it is
// not seen standing finished for a moment.
void CharacterStage::Arrive(CharacterId id) {
    shownCharacter = id;
    if (ship_) engine::Destroy(ship_);
    ship_ = engine::GameObject::Create("Ship", pad_);
    auto mesh = std::make_shared<const engine::MeshData>(MakeShip(id, Palette::CharacterColor(id), Palette::Blue));
    shipMaterial_ = std::make_shared<engine::Material>(engine::ShaderKind::Lit, engine::RenderQueue::Opaque, glm::vec4(1.0f));
    ship_->AddComponent<engine::MeshRenderer>(mesh, shipMaterial_);
    phase_ = Phase::Arriving;
    progress_ = 0.0f;
    dissolve_ = swapLook == SwapLook::Dissolve ? 1.0f : 0.0f;
    if (swapLook == SwapLook::Land) Play("Upgrade_landing");
    else Play("Common_shipIn");
    // The sky gets the same duration as the arriving half, so the two run side by side.
    if (sky_) sky_->Transit(SkyFor(id), blendingTime);
    ApplyShip();
}

void CharacterStage::Play(const char* clip) {
    lastClip_ = clip;
    PlaySfx(clip);
}

// Keeps the yaw at the press, so each Drag is worked out from that fixed start and repeated events
// do not add up errors.
void CharacterStage::BeginDrag(float) {
    spinning = false;
    dragStartYaw_ = yaw;
}

// Moving right lowers yaw: from 180, a drag from 100 to 200 gives 180 - 100 * 0.35 = 145. Update
// wraps the result.
void CharacterStage::Drag(float startX, float currentX) { yaw = dragStartYaw_ + (startX - currentX) * dragFactor; }

void CharacterStage::EndDrag(float startX, float currentX) {
    Drag(startX, currentX);
    spinning = true;
    // Update subtracts the spin, so 1 carries on a drag to the right. A press without movement
    // also gives 1.
    spinDirection = currentX - startX < 0.0f ? -1.0f : 1.0f;
}

void CharacterStage::Update() {
    // Unscaled time keeps the stage moving when the game's time scale is zero.
    const float dt = engine::time().unscaledDeltaTime;
    if (spinning) yaw -= spinSpeed * dt * spinDirection;
    // fmod keeps the sign of its input, so 360 is added first: -20 becomes 340.
    yaw = std::fmod(yaw + 360.0f, 360.0f);
    if (phase_ != Phase::Idle) {
        // The floor of 0.01 avoids dividing by zero when blendingTime is 0. At 0.5 seconds, a
        // frame of 0.1 adds 0.2.
        progress_ = std::min(1.0f, progress_ + dt / std::max(0.01f, blendingTime));
        if (swapLook == SwapLook::Dissolve) dissolve_ = phase_ == Phase::Leaving ? progress_ : 1.0f - progress_;
        if (progress_ >= 1.0f) {
            if (phase_ == Phase::Leaving) Arrive(next_);
            else phase_ = Phase::Idle;
        }
    }
    ApplyShip();
    pad_->transform().SetLocalEulerAngles({0, yaw, 0});
    PlaceCamera();
}

void CharacterStage::ApplyShip() {
    if (!ship_) return;
    // How far off the pad the ship is, 0 (down) to 1 (gone up): it lands slowing down, and takes
    // off slowly first, then fast.
    float up = 0.0f;
    if (swapLook == SwapLook::Land && phase_ == Phase::Arriving) up = (1.0f - progress_) * (1.0f - progress_);
    if (swapLook == SwapLook::Land && phase_ == Phase::Leaving) up = progress_ * progress_;
    // Halfway through either half of a landing swap, up is 0.25, so the ship stands at 0.6 + 0.75
    // = 1.35 with 0.85 of its size. In the dissolve look up stays 0 and the ship keeps its place.
    ship_->transform().SetLocalPosition({0, kShipAt.y + up * 3.0f, 0});
    ship_->transform().SetLocalScale(glm::vec3(1.0f / kPadRadius, 1.0f, 1.0f / kPadRadius) * (1.0f - 0.6f * up));
    if (shipMaterial_) shipMaterial_->SetFloat("_DissolveAmount", dissolve_);
}

// Called each frame, so a resized window or a changed viewportTarget takes effect without further
// calls.
void CharacterStage::PlaceCamera() {
    auto* cam = camera_->GetComponent<engine::CameraComponent>();
    glm::vec2 screen{1280, 720};
    if (auto* ui = engine::ui::CurrentUi()) screen = ui->screenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    // Aim away from the ship so it shows at viewportTarget rather than the middle.
    // Far enough that the pad fits across a narrow screen and up a wide one.
    const float tanHalf = std::tan(glm::radians(cam->lens.fieldOfView * 0.5f));
    // The larger need wins. At 16:9 the width needs 6.5 / 1.78 = 3.7, so the height of 8 decides;
    // at 9:16 it needs 11.6 and the camera moves back.
    const float distance = std::max(kViewHalfHeight, kViewHalfWidth / aspect) / tanHalf;
    const float pitch = glm::radians(kCameraPitch);
    const glm::vec3 eye0 = kShipAt + glm::vec3(0, std::sin(pitch), -std::cos(pitch)) * distance;
    engine::Camera look = cam->lens;
    look.aspect = aspect;
    look.LookAt(eye0, kShipAt);
    // Sliding the camera in its own plane moves the ship across the screen without turning it, by
    // an amount linear in the slide: measure the two directions and solve for the slide.
    const glm::vec3 right = look.rotation * glm::vec3(1, 0, 0), up = look.rotation * glm::vec3(0, 1, 0);
    auto seen = [&](glm::vec3 eye) {
        engine::Camera c = look;
        c.position = eye;
        return glm::vec2(c.WorldToViewportPoint(kShipAt));
    };
    const glm::vec2 at = seen(eye0), dRight = seen(eye0 + right) - at, dUp = seen(eye0 + up) - at;
    // viewportTarget counts y downwards and the viewport upwards, hence the flip.
    const glm::vec2 want = glm::vec2(viewportTarget.x, 1.0f - viewportTarget.y) - at;
    const float det = dRight.x * dUp.y - dRight.y * dUp.x;
    glm::vec3 eye = eye0;
    // Cramer's rule for the two slide lengths that together cover `want`. If the directions are
    // nearly parallel the division would blow up, so the camera stays centred on the ship.
    if (std::abs(det) > 1e-6f) eye += right * ((want.x * dUp.y - want.y * dUp.x) / det) + up * ((dRight.x * want.y - dRight.y * want.x) / det);
    camera_->transform().SetPosition(eye);
    camera_->transform().SetRotation(look.rotation);
}

}  // namespace Velkor
