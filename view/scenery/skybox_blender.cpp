/*
 * Mixes two gradients held in one material, the base colours and a second set, by the "_Blend"
 * value. Awake makes the material copy that everything else writes to, Transit loads the colours
 * and sets the speed, and Update carries the blend up to 1. Until Awake has found a material,
 * Transit does no more than clear the speed.
 */
#include "view/scenery/skybox_blender.h"

#include "engine/scene/game_object.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/time/time.h"

namespace Velkor {

void SkyboxBlender::Awake() {
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->material) return;
    originalMaterial = renderer->material;
    skyboxMaterial = std::make_shared<engine::Material>(*originalMaterial);
    renderer->material = skyboxMaterial;
}

void SkyboxBlender::Transit(const std::optional<SkyboxData>& data, float seconds) {
    blendSpeed_ = 0.0f;
    if (!skyboxMaterial) return;
    if (transitSkyBox) {
        // The sky that was coming in becomes the base, and the next fades in from nothing.
        skyboxMaterial->SetColor("_SkyTop", transitSkyBox->top);
        skyboxMaterial->SetColor("_SkyHorizon", transitSkyBox->horizon);
        SetBlend(0.0f);
        transitSkyBox.reset();
    }
    // With no next sky, the fade ends here on whatever base is now set.
    if (!data) return;
    transitSkyBox = data;
    skyboxMaterial->SetColor("_SkyTop2", data->top);
    skyboxMaterial->SetColor("_SkyHorizon2", data->horizon);
    if (seconds <= 0.0f) {
        SetBlend(1.0f);
        return;
    }
    // Spreads the remaining blend over the time: from 0 over 2 seconds gives 0.5 per second.
    blendSpeed_ = (1.0f - blend) / seconds;
}

void SkyboxBlender::Update() {
    if (blendSpeed_ <= 0.0f) return;
    SetBlend(std::min(1.0f, blend + blendSpeed_ * engine::time().deltaTime));
    if (blend >= 1.0f) blendSpeed_ = 0.0f;
}

void SkyboxBlender::SetBlend(float b) {
    blend = b;
    if (skyboxMaterial) skyboxMaterial->SetFloat("_Blend", b);
}

void SkyboxBlender::OnDisable() {
    blendSpeed_ = 0.0f;
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>(); renderer && originalMaterial)
        renderer->material = originalMaterial;
}

}  // namespace Velkor
