#pragma once

#include "engine/render/render_device.h"
#include "engine/text/font_atlas.h"

#include <map>
#include <memory>
#include <utility>

namespace engine::ui {

// The interface's fonts, one atlas per weight and pixel size so text is drawn at its real size.
// Each face falls back to the icon font (FontAwesome's private-use characters), so icons sit in
// any text, and then to the CJK face.
class UiFonts {
public:
    struct Face {
        FontAtlas* atlas = nullptr;  // null when no family could be opened
        TextureHandle texture;
    };

    explicit UiFonts(RenderDevice& device) : device_(&device) {}
    Face Get(bool bold, int pixelSize);
    // Uploads glyphs added since the last call; before the canvas is drawn.
    void Sync();
    std::size_t AtlasCount() const { return faces_.size(); }
    // Changes when an atlas grew, which moves the texture coordinates of its earlier glyphs.
    std::size_t Extent() const;

private:
    struct Loaded {
        std::unique_ptr<FontAtlas> atlas;
        std::unique_ptr<FontTexture> texture;
    };
    RenderDevice* device_;
    std::map<std::pair<bool, int>, Loaded> faces_;
    bool warned_ = false;
};

}  // namespace engine::ui
