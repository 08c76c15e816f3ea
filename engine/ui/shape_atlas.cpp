/*
 * Draws antialiased shapes on the CPU as one byte of coverage per texel and packs them into a
 * single texture. Get looks a picture up by kind, radius and width; on a miss it finds room with
 * Place, fills the texels from signed distances and marks the image dirty. The device sees new
 * pictures only after Sync, so that has to follow the calls that may add them. Entries stay until
 * the atlas is destroyed.
 */
#include "engine/ui/shape_atlas.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// Fixed, so texture coordinates handed out earlier in a frame stay right.
constexpr int kSize = 1024;

// Signed distance from `p` to a rounded box centred at `c` with half-size `half`, negative inside.
float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius) {
    // q is how far the point lies past the box shrunk by the radius: its positive part measures to
    // the rounded corner, its larger component covers points inside.
    const glm::vec2 q = glm::abs(p - c) - (half - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Distances are taken at texel centres, so a centre right on the edge gets 0.5 and the edge fades
// over one texel.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

}  // namespace

ShapeAtlas::ShapeAtlas(RenderDevice& device) : device_(&device) {
    image_.width = kSize;
    image_.height = kSize;
    image_.format = engine::Image::Format::WhiteAlpha8;
    image_.rgba.assign(static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height), 0);
    // A 5x5 white patch in the corner: plain colour samples its middle.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) image_.rgba[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] = 255;
    shelfX_ = 6;
    shelfHeight_ = 5;
    texture_ = device.CreateTexture(image_);
    dirty_ = false;
}

ShapeAtlas::~ShapeAtlas() {
    if (texture_.valid()) device_->DestroyTexture(texture_);
}

bool ShapeAtlas::Place(int side, int& x, int& y) {
    // One texel of clear space around each picture keeps filtering from bleeding between them.
    const int need = side + 2;
    if (need > image_.width) return false;
    if (shelfX_ + need > image_.width) {
        // A full row is closed for good and the next starts below its tallest picture.
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + need > image_.height) return false;
    x = shelfX_ + 1;
    y = shelfY_ + 1;
    shelfX_ += need;
    shelfHeight_ = std::max(shelfHeight_, need);
    return true;
}

const ShapeAtlas::Entry& ShapeAtlas::Get(Kind kind, int radius, int width) {
    radius = std::clamp(radius, 1, kMaxRadius);
    width = std::clamp(width, 0, kMaxRadius);
    // A border cannot be deeper than the corner, while a glow grows outwards. Clamping comes
    // before the key, so requests past the limits share one entry.
    if (kind != Kind::Glow) width = std::min(width, radius);
    const auto key = std::make_tuple(kind, radius, width);
    // Map nodes do not move, so a returned reference outlives later insertions.
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;

    Entry e;
    e.corner = kind == Kind::Glow ? radius + width : radius;
    e.side = 2 * e.corner + 1;
    if (!Place(e.side, e.x, e.y)) {
        // Full: a plain patch still draws something of the right colour.
        e = Entry{0, 0, 5, 2};
        // Stored under the key too, so the same request does not search for room again.
        return entries_.emplace(key, e).first->second;
    }
    const float s = static_cast<float>(e.side);
    const glm::vec2 c(0.5f * s);
    const float r = static_cast<float>(radius), w = static_cast<float>(width);
    for (int y = 0; y < e.side; ++y)
        for (int x = 0; x < e.side; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float a = 0.0f;
            if (kind == Kind::Glow) {
                const float d = RoundBox(p, c, c - glm::vec2(w), r);
                // The halo fades as a square: halfway out t is 0.5 and the alpha 0.25.
                const float t = std::clamp(1.0f - d / std::max(w, 1.0f), 0.0f, 1.0f);
                a = d < 0.0f ? std::clamp(1.0f + d, 0.0f, 1.0f) : t * t;  // clear inside, fading out
            } else {
                const float outer = Coverage(RoundBox(p, c, c, r));
                // The inner radius shrinks with the border to keep its width even round the
                // corner: radius 8 and width 2 leave 6.
                const float inner = w > 0.0f ? Coverage(RoundBox(p, c, c - glm::vec2(w), std::max(r - w, 0.0f))) : outer;
                a = kind == Kind::Fill ? inner : std::max(outer - inner, 0.0f);
            }
            image_.rgba[(static_cast<std::size_t>(e.y + y) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(e.x + x))] =
                static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    e.hollow = image_.rgba[static_cast<std::size_t>(e.y + e.corner) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(e.x + e.corner)] == 0;
    dirty_ = true;
    return entries_.emplace(key, e).first->second;
}

void ShapeAtlas::Sync() {
    if (!dirty_) return;
    device_->UpdateTexture(texture_, image_);
    dirty_ = false;
}

}  // namespace engine::ui
