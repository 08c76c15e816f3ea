#pragma once

#include "engine/render/canvas.h"
#include "engine/render/render_device.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Glyphs of one pixel size, rasterised on first use into one texture. Each character comes from
// the first face in the list that has it, so Latin, Cyrillic and Greek come from the first face
// and kana, Hangul and CJK from the fallback; a character no face has takes space but draws
// nothing (never a box).
class FontAtlas {
public:
    struct Glyph {
        glm::vec2 size{0.0f};     // pixels
        glm::vec2 bearing{0.0f};  // from the pen on the baseline to the bitmap's top-left (y down)
        float advance = 0.0f;
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        bool covered = false;  // some face has the character
    };

    static constexpr const char* kDefaultFamilies[] = {"DejaVu Sans", "WenQuanYi Micro Hei"};

    // Null, with `error` said, when none of the families can be found or read.
    static std::unique_ptr<FontAtlas> Create(const std::vector<std::string>& families, int pixelSize, std::string& error);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    const Glyph& Get(char32_t codePoint);
    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }
    int pixelSize() const { return pixelSize_; }

    // Width and height of one line of UTF-8 text at `scale` (1: the atlas's own pixel size).
    glm::vec2 Measure(std::string_view utf8, float scale = 1.0f);
    // Lays one line out with its top-left corner at `topLeft`, into `canvas`, using `texture`
    // (the atlas uploaded by FontTexture).
    void AddText(Canvas& canvas, TextureHandle texture, std::string_view utf8, glm::vec2 topLeft, float scale,
                 glm::vec4 color);

    // The atlas picture; `version` changes whenever a glyph was added to it.
    const Image& image() const { return image_; }
    std::uint64_t version() const { return version_; }
    // Which files were found for the families, in order.
    const std::vector<std::string>& faceFiles() const { return files_; }

private:
    FontAtlas() = default;
    bool Place(int w, int h, int& x, int& y);

    struct Library;
    std::unique_ptr<Library> ft_;
    std::vector<std::string> files_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Image image_;
    int pixelSize_ = 0;
    float lineHeight_ = 0.0f, ascent_ = 0.0f;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    std::uint64_t version_ = 1;
};

// Keeps a device texture in step with an atlas that grows as new characters show up. Its handle
// never changes, so text can be laid out with it before the frame's new glyphs are uploaded.
class FontTexture {
public:
    FontTexture(FontAtlas& atlas, RenderDevice& device)
        : atlas_(&atlas), device_(&device), texture_(device.CreateTexture(atlas.image())), uploaded_(atlas.version()) {}
    ~FontTexture() {
        if (texture_.valid()) device_->DestroyTexture(texture_);
    }
    FontTexture(const FontTexture&) = delete;
    FontTexture& operator=(const FontTexture&) = delete;

    // Call after laying out the frame's text, before drawing the canvas.
    void Sync();
    TextureHandle texture() const { return texture_; }

private:
    FontAtlas* atlas_;
    RenderDevice* device_;
    TextureHandle texture_;
    std::uint64_t uploaded_ = 0;
};

}  // namespace engine
