#pragma once

#include "engine/render/render_device.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <tuple>

namespace engine::ui {

// The pictures the interface draws itself, made here at the exact pixel sizes asked for and
// packed into one texture so that panels, buttons and bars of every size share a draw call:
// rounded-rectangle fills and their border rings (for 9-slicing), soft glows, and a white patch
// for plain colour.
class ShapeAtlas {
public:
    enum class Kind : std::uint8_t {
        Fill,  // the inside of a rounded rectangle of `radius`, less a border of `width`
        Ring,  // just that border
        Glow,  // a soft halo `width` deep outside a rounded rectangle of `radius`
    };
    // One square picture of `side` texels: `corner` texels of rounded corner each side of a
    // one-texel middle that stretches.
    struct Entry {
        int x = 0, y = 0;
        int side = 0;
        int corner = 0;
        bool hollow = false;  // its middle texel is clear: a nine-slice of it leaves the middle undrawn
    };

    explicit ShapeAtlas(RenderDevice& device);
    ~ShapeAtlas();
    ShapeAtlas(const ShapeAtlas&) = delete;
    ShapeAtlas& operator=(const ShapeAtlas&) = delete;

    // `radius` and `width` in whole pixels (radius at least 1; larger values are capped).
    const Entry& Get(Kind kind, int radius, int width);
    glm::vec2 Uv(glm::vec2 texel) const { return texel / glm::vec2(image_.width, image_.height); }
    glm::vec2 WhiteUv() const { return Uv(glm::vec2(2.5f)); }

    TextureHandle texture() const { return texture_; }
    // Uploads what was added since the last call; before the canvas is drawn.
    void Sync();
    const engine::Image& image() const { return image_; }

    static constexpr int kMaxRadius = 160;

private:
    bool Place(int side, int& x, int& y);
    RenderDevice* device_;
    engine::Image image_;
    TextureHandle texture_;
    std::map<std::tuple<Kind, int, int>, Entry> entries_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool dirty_ = true;
};

}  // namespace engine::ui
