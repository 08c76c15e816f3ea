#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct TextureHandle {
    std::uint32_t id = 0;  // 0: plain white
    bool valid() const { return id != 0; }
    friend bool operator==(TextureHandle, TextureHandle) = default;
};

// The 2-D pass of one frame, in pixels from the top-left corner: drawn after the scene, in the
// order given (later on top), with neighbouring quads of one texture sent as one draw call.
class Canvas {
public:
    struct Quad {
        glm::vec2 min{0.0f};  // top-left, pixels
        glm::vec2 max{0.0f};  // bottom-right
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{1.0f};
        glm::vec4 color{1.0f};
        TextureHandle texture;
        float rotation = 0.0f;  // degrees clockwise about the centre
    };

    void Clear() { quads_.clear(); }
    void Add(const Quad& q) { quads_.push_back(q); }
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color) { quads_.push_back(Quad{min, max, {0, 0}, {1, 1}, color, {}, 0.0f}); }

    const std::vector<Quad>& quads() const { return quads_; }
    // How many draw calls the pass will take.
    int BatchCount() const;

private:
    std::vector<Quad> quads_;
};

}  // namespace engine
