#pragma once

#include "engine/render/render_device.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct ParticleSettings {
    struct Range {
        float min = 1.0f, max = 1.0f;
    };
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 10;
    };

    float duration = 1.0f;  // one emission cycle, seconds
    bool loop = false;
    float rate = 0.0f;  // particles per second while the cycle runs
    std::vector<Burst> bursts;
    Range lifetime{0.5f, 1.0f};
    Range speed{1.0f, 3.0f};
    Range size{0.2f, 0.4f};
    float endSize = 0.0f;  // size at the end of life, as a share of the start size
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // the cone's axis, in the emitter's space
    float spreadDegrees = 180.0f;           // the cone's half angle: 180 is every way
    glm::vec3 gravity{0.0f};                // world units per second squared
    float drag = 0.0f;                      // share of speed lost per second
    bool worldSpace = true;                 // particles stay where they were born when the emitter moves
    int maxParticles = 256;
};

// A CPU particle system, drawn as camera-facing quads in one instanced draw. Its randomness is its
// own, so showing effects never changes what the match's random stream gives.
class ParticleSystem {
public:
    explicit ParticleSystem(ParticleSettings settings, std::uint32_t seed = 1);

    void Play();
    // Stops emitting; `clear` also removes the particles alive now.
    void Stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    // Still emitting or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    std::size_t particleCount() const { return particles_.size(); }

    void Update(float deltaTime, const glm::mat4& emitterToWorld);
    // Queues the particles as billboards of `quad` (MakeQuad(1, 1)) facing `camera`.
    void Submit(RenderDevice& device, MeshHandle quad, const Material& material, const Camera& camera,
                const glm::mat4& emitterToWorld) const;

    struct Particle {
        glm::vec3 position{0.0f};  // world or emitter space, as the settings say
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    const ParticleSettings& settings() const { return settings_; }

private:
    void Emit(int count, const glm::mat4& emitterToWorld);
    float Random01();
    float Range(const ParticleSettings::Range& r) { return r.min + (r.max - r.min) * Random01(); }

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    std::uint32_t rng_;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;
    std::size_t nextBurst_ = 0;
};

}  // namespace engine
