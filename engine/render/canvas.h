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
        // Pixels outside this rectangle (min x, min y, max x, max y) are not drawn; it does not
        // break a batch, so clipped and unclipped quads of one texture still share a draw call.
        glm::vec4 clip{kNoClip};
        std::int32_t shape = -1;  // a free-form quad: its corners are shapes()[shape]; min/max bound it
    };
    static constexpr glm::vec4 kNoClip{-1e9f, -1e9f, 1e9f, 1e9f};

    // Any four corners (clockwise from the top-left, or a triangle with the last repeated), each
    // with its own texture coordinate: fills, wedges, slanted bars.
    struct Shape {
        glm::vec2 corners[4];
        glm::vec2 uv[4];
    };

    void Clear() {
        quads_.clear();
        shapes_.clear();
    }
    void Add(const Quad& q) { quads_.push_back(q); }
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color) { quads_.push_back(Quad{min, max, {0, 0}, {1, 1}, color, {}, 0.0f}); }
    void AddShape(const Shape& shape, glm::vec4 color, TextureHandle texture, glm::vec4 clip = kNoClip);

    const std::vector<Quad>& quads() const { return quads_; }
    const std::vector<Shape>& shapes() const { return shapes_; }
    // How many draw calls the pass will take.
    int BatchCount() const;

private:
    std::vector<Quad> quads_;
    std::vector<Shape> shapes_;
};

}  // namespace engine
