/*
 * Simulates short-lived particles on the CPU and queues each as a camera-facing quad. Update moves
 * and ages what is alive, drops the expired, then, while the cycle plays, has Emit add particles
 * for the bursts that came due and for the steady rate. Submit only reads that state. A cycle that
 * ends without looping stops emission, but living particles go on until their lifetimes run out.
 */
#include "engine/render/particle_system.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// The xorshift in Random01 can never leave zero, so a zero seed becomes 1.
ParticleSystem::ParticleSystem(ParticleSettings settings, std::uint32_t seed)
    : settings_(std::move(settings)), rng_(seed ? seed : 1u) {
    // Update walks the bursts with one forward index, which works only in time order.
    std::sort(settings_.bursts.begin(), settings_.bursts.end(),
              [](const auto& a, const auto& b) { return a.time < b.time; });
}

float ParticleSystem::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays in [0, 1) and cannot round up to 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::Play() {
    playing_ = true;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count, const glm::mat4& emitterToWorld) {
    const glm::vec3 axis = glm::length(settings_.direction) > 1e-6f ? glm::normalize(settings_.direction) : glm::vec3(0, 1, 0);
    // Two directions across the axis, to turn random cone angles into vectors.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // The helper is never nearly parallel to the axis, so this cross product has a length to
    // normalize. v is already a unit vector, as axis and u are perpendicular units.
    const glm::vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
    const float cosMax = std::cos(glm::radians(std::clamp(settings_.spreadDegrees, 0.0f, 180.0f)));
    // At the cap the rest of the request is dropped, not saved for a later update.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings_.maxParticles; ++i) {
        // Uniform over the cone's cap of the unit sphere.
        const float z = 1.0f - (1.0f - cosMax) * Random01();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float phi = 6.2831853f * Random01();
        const glm::vec3 dir = axis * z + u * (r * std::cos(phi)) + v * (r * std::sin(phi));
        Particle p;
        p.velocity = dir * Range(settings_.speed);
        p.lifetime = std::max(Range(settings_.lifetime), 1e-3f);
        p.size = Range(settings_.size);
        if (settings_.worldSpace) {
            p.position = glm::vec3(emitterToWorld[3]);
            p.velocity = glm::mat3(emitterToWorld) * p.velocity;
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::Update(float dt, const glm::mat4& emitterToWorld) {
    if (dt < 0.0f) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += settings_.gravity * dt;
        if (settings_.drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - settings_.drag * dt);
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    const float end = cycleTime_ + dt;
    while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= std::min(end, settings_.duration)) {
        Emit(settings_.bursts[nextBurst_].count, emitterToWorld);
        ++nextBurst_;
    }
    const float emitting = std::max(0.0f, std::min(end, settings_.duration) - cycleTime_);
    // Fractions carry over between updates: at rate 10 and steps of 0.25 s the carry reaches 2.5,
    // emits 2 and keeps 0.5, so the next step emits 3.
    rateCarry_ += settings_.rate * emitting;
    const int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Emit(n, emitterToWorld);
    cycleTime_ = end;
    if (cycleTime_ >= settings_.duration) {
        if (settings_.loop && settings_.duration > 0.0f) {
            cycleTime_ = std::fmod(cycleTime_, settings_.duration);
            nextBurst_ = 0;
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Submit(RenderDevice& device, MeshHandle quad, const Material& material, const Camera& camera,
                            const glm::mat4& emitterToWorld) const {
    const glm::mat4 facing = glm::mat4_cast(camera.rotation);
    for (const auto& p : particles_) {
        // Emit keeps lifetime at 0.001 or more, so this never divides by zero.
        const float t = p.age / p.lifetime;
        const glm::vec3 world = settings_.worldSpace ? p.position : glm::vec3(emitterToWorld * glm::vec4(p.position, 1.0f));
        const float size = p.size * (1.0f + (settings_.endSize - 1.0f) * t);
        const glm::vec4 color = settings_.startColor + (settings_.endColor - settings_.startColor) * t;
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), world) * facing, glm::vec3(size));
        device.Submit(quad, material, model, color, FramePass::Particles);
    }
}

}  // namespace engine
