#pragma once

#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"

#include <memory>

namespace engine {

// A particle system that moves with its object. It steps in Update on the frame's scaled time, so
// slow motion slows the sparks too.
class ParticleEmitter : public Component {
public:
    explicit ParticleEmitter(ParticleSettings settings, std::shared_ptr<Material> material, std::uint32_t seed = 1,
                             bool playOnAwake = true)
        : system(std::move(settings), seed), material(std::move(material)), playOnAwake_(playOnAwake) {}

    void Awake() override {
        if (playOnAwake_) system.Play();
    }
    void Update() override;

    ParticleSystem system;
    std::shared_ptr<Material> material;

private:
    bool playOnAwake_;
};

}  // namespace engine
