/*
 * Rasterises characters with FreeType into one alpha image and lays out text as quads that point
 * into it. Measure and AddText both go through Get, which returns a cached glyph or renders it and
 * asks Place for room. Place fills the image in shelves, left to right and then downwards, and
 * doubles its height when it runs out. Each glyph written raises the version, which tells
 * FontTexture::Sync to upload again.
 */
#include "engine/text/font_atlas.h"

#include "engine/text/font_files.h"
#include "engine/util/utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasMaxHeight = 4096;

}  // namespace

struct FontAtlas::Library {
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
    // FT_Done_FreeType also frees the faces still open, so closing them has to come first.
    ~Library() {
        for (FT_Face f : faces) FT_Done_Face(f);
        if (library) FT_Done_FreeType(library);
    }
};

FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::Create(const std::vector<std::string>& families, int pixelSize, std::string& error) {
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->ft_ = std::make_unique<Library>();
    if (FT_Init_FreeType(&atlas->ft_->library) != 0) {
        error = "FreeType could not start";
        return nullptr;
    }
    if (!StartFontLookup(error)) return nullptr;
    std::string missing;
    for (const auto& family : families) {
        auto found = FindFamily(family);
        FT_Face face = nullptr;
        if (!found || OpenFace(atlas->ft_->library, *found, &face) != 0) {
            // A missing family is skipped and the others still serve; the collected names are
            // reported only if no face opened.
            missing += (missing.empty() ? "" : ", ") + family;
            continue;
        }
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        atlas->ft_->faces.push_back(face);
        atlas->files_.push_back(found->file);
    }
    if (atlas->ft_->faces.empty()) {
        error = "no font found among: " + missing;
        return nullptr;
    }
    atlas->pixelSize_ = pixelSize;
    FT_Face first = atlas->ft_->faces.front();
    // FreeType gives these metrics in 1/64 pixel: 1216 becomes 19. The first face sets them for
    // the whole atlas, fallback glyphs included.
    atlas->ascent_ = static_cast<float>(first->size->metrics.ascender) / 64.0f;
    atlas->lineHeight_ = static_cast<float>(first->size->metrics.height) / 64.0f;
    atlas->image_.width = kAtlasWidth;
    // A few shelves to start: a match's labels use few characters, and the atlas grows on demand.
    atlas->image_.height = std::min(kAtlasMaxHeight, std::max(64, pixelSize * 4));
    // White everywhere with the coverage as alpha, so the canvas's colour tints the text.
    atlas->image_.format = Image::Format::WhiteAlpha8;
    atlas->image_.rgba.assign(static_cast<std::size_t>(atlas->image_.width) * atlas->image_.height, 0);
    return atlas;
}

// Finds room for a w by h box and returns its corner in x and y, leaving an empty pixel between
// boxes. With shelfX_ at 1000, a glyph 30 wide needs 1031 columns of 1024, so a new shelf starts;
// if the old one began at row 1 and was 20 high, the new one begins at 22.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (w + 2 > image_.width) return false;
    if (shelfX_ + w + 1 > image_.width) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + 1 > image_.height) {
        // Doubling stops before the limit is passed: from 80 rows the last size is 2560, since
        // 5120 exceeds 4096.
        if (image_.height * 2 > kAtlasMaxHeight) return false;
        // Grow downwards: what is placed keeps its pixels, so only the v coordinates change.
        image_.height *= 2;
        image_.rgba.resize(static_cast<std::size_t>(image_.width) * image_.height, 0);
        // A v coordinate is the row divided by the height: row 40 was 0.5 of 80 and is 0.25 of
        // 160.
        for (auto& [cp, g] : glyphs_) {
            g.uvMin.y *= 0.5f;
            g.uvMax.y *= 0.5f;
        }
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const FontAtlas::Glyph& FontAtlas::Get(char32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    Glyph g;
    FT_Face face = nullptr;
    FT_UInt index = 0;
    for (FT_Face f : ft_->faces) {
        if ((index = FT_Get_Char_Index(f, cp)) != 0) {
            face = f;
            break;
        }
    }
    if (!face) {
        g.advance = static_cast<float>(pixelSize_) * 0.5f;  // keep the spacing, draw nothing
        return glyphs_.emplace(cp, g).first->second;
    }
    g.covered = true;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        // bitmap_top counts upwards from the baseline while y runs down here, so 12 becomes -12.
        g.bearing = {static_cast<float>(slot->bitmap_left), -static_cast<float>(slot->bitmap_top)};
        g.size = {static_cast<float>(bm.width), static_cast<float>(bm.rows)};
        int x = 0, y = 0;
        if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY &&
            Place(static_cast<int>(bm.width), static_cast<int>(bm.rows), x, y)) {
            for (unsigned row = 0; row < bm.rows; ++row)
                for (unsigned col = 0; col < bm.width; ++col) {
                    const std::size_t at = static_cast<std::size_t>(y + static_cast<int>(row)) * image_.width + x + col;
                    // Source rows are stepped by pitch, as FreeType may pad them beyond the width.
                    image_.rgba[at] = bm.buffer[row * static_cast<unsigned>(bm.pitch) + col];
                }
            g.uvMin = {static_cast<float>(x) / image_.width, static_cast<float>(y) / image_.height};
            g.uvMax = {static_cast<float>(x + static_cast<int>(bm.width)) / image_.width,
                       static_cast<float>(y + static_cast<int>(bm.rows)) / image_.height};
            ++version_;
        } else {
            // Blank characters such as spaces, and glyphs that found no room, end here: the zero
            // size makes AddText skip the quad while the advance still moves the pen.
            g.size = glm::vec2(0.0f);
        }
    }
    return glyphs_.emplace(cp, g).first->second;
}

glm::vec2 FontAtlas::Measure(std::string_view utf8, float scale) {
    float width = 0.0f;
    for (char32_t cp : DecodeUtf8(utf8)) width += Get(cp).advance;
    return {width * scale, lineHeight_ * scale};
}

void FontAtlas::AddText(Canvas& canvas, TextureHandle texture, std::string_view utf8, glm::vec2 topLeft, float scale,
                        glm::vec4 color) {
    // The pen sits on the baseline, one scaled ascent below the top, because bearings are measured
    // from there.
    glm::vec2 pen(topLeft.x, topLeft.y + ascent_ * scale);
    for (char32_t cp : DecodeUtf8(utf8)) {
        const Glyph& g = Get(cp);
        if (g.size.x > 0.0f && g.size.y > 0.0f) {
            const glm::vec2 min = pen + g.bearing * scale;
            canvas.Add(Canvas::Quad{min, min + g.size * scale, g.uvMin, g.uvMax, color, texture, 0.0f});
        }
        pen.x += g.advance * scale;
    }
}

void FontTexture::Sync() {
    if (uploaded_ == atlas_->version()) return;
    device_->UpdateTexture(texture_, atlas_->image());
    uploaded_ = atlas_->version();
}

}  // namespace engine
