#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// When a material is drawn, and how it mixes with what is behind it.
enum class RenderQueue : std::uint8_t {
    Opaque,       // depth-tested and written, drawn first
    Transparent,  // alpha-blended over the opaque scene, far to near
    Additive,     // added light: glows, trails, sparks
};

enum class ShaderKind : std::uint8_t {
    Lit,    // one directional light plus point lights, with emission
    Unlit,  // colour only: lines, effects
    Sky,    // a gradient by view direction ("_SkyTop", "_SkyHorizon"), two skies mixed by "_Blend"
};

// Named properties, read by the shaders under the same names ("_Color", "_TintColor",
// "_DissolveAmount", "_Blend", "_Emission", and the sky's "_SkyTop", "_SkyHorizon", "_SkyTop2",
// "_SkyHorizon2"). Few properties a material, so a flat list beats a map.
class Material {
public:
    Material() : id_(NextId()) {}
    Material(ShaderKind shader, RenderQueue queue, glm::vec4 color) : shader_(shader), queue_(queue), id_(NextId()) {
        SetColor("_Color", color);
    }

    ShaderKind shader() const { return shader_; }
    RenderQueue renderQueue() const { return queue_; }
    void SetRenderQueue(RenderQueue q) { queue_ = q; }

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetColor(std::string_view name, glm::vec4 value);
    glm::vec4 GetColor(std::string_view name, glm::vec4 fallback = glm::vec4(1.0f)) const;
    bool HasProperty(std::string_view name) const;

    // Changes with every set, so a renderer can tell two draws share their material's state.
    std::uint64_t version() const { return version_; }
    // Creation order: draws sort by it, so batches come out the same way every run.
    std::uint32_t id() const { return id_; }

private:
    ShaderKind shader_ = ShaderKind::Lit;
    RenderQueue queue_ = RenderQueue::Opaque;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, glm::vec4>> colors_;
    std::uint64_t version_ = 0;
    std::uint32_t id_ = 0;

    static std::uint32_t NextId();
};

}  // namespace engine
