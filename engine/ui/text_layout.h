#pragma once

#include "engine/text/font_atlas.h"
#include "engine/ui/rect_transform.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

enum class HAlign : std::uint8_t {
    Left,
    Center,
    Right
};
enum class VAlign : std::uint8_t {
    Top,
    Middle,
    Bottom
};

struct TextStyle {
    glm::vec4 color{1.0f};
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Middle;
    bool wrap = false;     // break lines at spaces to fit the width
    bool ellipsis = true;  // what does not fit ends in "…"; else it runs over
    bool richText = true;  // <color=#RRGGBB>…</color> (or #RRGGBBAA, or a plain colour name)
    float lineSpacing = 1.0f;
};

struct PlacedGlyph {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    glm::vec4 color{1.0f};
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    Rect bounds;  // of the lines as placed (line height by widest line)
    int lines = 0;
    bool truncated = false;  // an ellipsis was put in
};

// One character of parsed text and the colour it takes.
struct StyledChar {
    char32_t code = 0;
    glm::vec4 color{1.0f};
};
// Colour tags taken out; an unknown or broken tag stays as written.
std::vector<StyledChar> ParseRichText(std::string_view utf8, glm::vec4 base, bool rich);

// Lays `utf8` out in `box` with the atlas's own pixel size.
TextBlock LayOutText(FontAtlas& atlas, std::string_view utf8, const Rect& box, const TextStyle& style);

}  // namespace engine::ui
