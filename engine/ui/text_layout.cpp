/*
 * Turns a UTF-8 string into glyph rectangles placed in a box. ParseRichText strips colour tags and
 * gives each character its colour. LayOutText then splits the characters into lines, shortens what
 * does not fit, and places the glyphs. Lines are index ranges into one character array, so cutting
 * a line just moves its end. Every change to a range must adjust the stored width as well, since
 * alignment and bounds rely on it.
 */
#include "engine/ui/text_layout.h"

#include "engine/util/utf8.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine::ui {
namespace {

constexpr char32_t kEllipsis = U'\u2026';

// Takes a lower-case name from the table or # with six or eight hex digits; other input gives
// nullopt, and the caller then leaves the tag as text.
std::optional<glm::vec4> ParseColour(std::u32string_view v) {
    struct Named {
        const char32_t* name;
        glm::vec4 color;
    };
    static const Named kNames[] = {
        {U"red", {1, 0, 0, 1}},
        {U"green", {0, 0.5f, 0, 1}},
        {U"blue", {0, 0, 1, 1}},
        {U"white", {1, 1, 1, 1}},
        {U"black", {0, 0, 0, 1}},
        {U"yellow", {1, 0.92f, 0.016f, 1}},
        {U"orange", {1, 0.65f, 0, 1}},
        {U"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const auto& n : kNames)
        if (v == n.name) return n.color;
    if (v.empty() || v[0] != U'#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    glm::vec4 c(1.0f);
    // Two digits per channel: seven characters make three passes and leave alpha at 1, nine make
    // four. "#FF8000" gives 1, 128 / 255 = 0.502 and 0.
    for (std::size_t i = 0; i + 1 < v.size() / 2 * 2 && i / 2 < 4; i += 2) {
        int value = 0;
        for (char32_t ch : v.substr(1 + i, 2)) {
            int d = -1;
            if (ch >= U'0' && ch <= U'9') d = static_cast<int>(ch - U'0');
            else if (ch >= U'a' && ch <= U'f') d = static_cast<int>(ch - U'a') + 10;
            else if (ch >= U'A' && ch <= U'F') d = static_cast<int>(ch - U'A') + 10;
            if (d < 0) return std::nullopt;
            value = value * 16 + d;
        }
        c[static_cast<int>(i / 2)] = static_cast<float>(value) / 255.0f;
    }
    return c;
}

// A half-open range, end not included; width is the sum of its characters' advances.
struct Line {
    std::size_t begin = 0, end = 0;  // into the characters
    float width = 0.0f;
};

}  // namespace

std::vector<StyledChar> ParseRichText(std::string_view utf8, glm::vec4 base, bool rich) {
    const std::u32string text = DecodeUtf8(utf8);
    std::vector<StyledChar> out;
    out.reserve(text.size());
    // The innermost open colour is on top. The base colour at the bottom is never popped, so
    // back() is always valid.
    std::vector<glm::vec4> stack{base};
    const std::u32string_view open = U"<color=", close = U"</color>";
    for (std::size_t i = 0; i < text.size();) {
        const std::u32string_view rest = std::u32string_view(text).substr(i);
        if (rich && rest.starts_with(open)) {
            const std::size_t end = rest.find(U'>');
            if (end != std::u32string_view::npos) {
                std::u32string_view value = rest.substr(open.size(), end - open.size());
                if (value.size() >= 2 && value.front() == U'"' && value.back() == U'"') value = value.substr(1, value.size() - 2);
                if (auto c = ParseColour(value)) {
                    // Opacity multiplies with the base, so text faded as a whole fades its tagged
                    // parts too: 0.5 inside 0.5 gives 0.25.
                    stack.push_back(glm::vec4(glm::vec3(*c), (*c).a * base.a));
                    i += end + 1;
                    continue;
                }
            }
        }
        // A closing tag with nothing open falls through and is kept as text.
        if (rich && rest.starts_with(close) && stack.size() > 1) {
            stack.pop_back();
            i += close.size();
            continue;
        }
        out.push_back({text[i], stack.back()});
        ++i;
    }
    return out;
}

TextBlock LayOutText(FontAtlas& atlas, std::string_view utf8, const Rect& box, const TextStyle& style) {
    std::vector<StyledChar> chars = ParseRichText(utf8, style.color, style.richText);
    // A newline has no width and is not looked up in the atlas.
    auto advance = [&](char32_t c) { return c == U'\n' ? 0.0f : atlas.Get(c).advance; };
    const float width = box.size().x;
    const float lineHeight = atlas.lineHeight() * style.lineSpacing;

    // Lines: hard breaks always, soft ones at spaces when wrapping (a word wider than the box
    // breaks where it must).
    std::vector<Line> lines;
    Line line;
    std::size_t lastSpace = std::string::npos;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].code;
        if (c == U'\n') {
            line.end = i;
            lines.push_back(line);
            line = Line{i + 1, i + 1, 0.0f};
            lastSpace = std::string::npos;
            continue;
        }
        const float a = advance(c);
        // Requiring i > line.begin leaves at least one character on each line, so a box narrower
        // than a glyph still makes progress. A space never starts a break; it may hang over the
        // edge and is trimmed later.
        if (style.wrap && line.width + a > width && i > line.begin && c != U' ') {
            // With advances of 10 and a width of 55, "aa bb cc" overflows at the first c (index
            // 6). The last space is at 5, so the line becomes 0 to 5 with width 50 and the next
            // starts at 6.
            std::size_t breakAt = lastSpace != std::string::npos && lastSpace > line.begin ? lastSpace : i;
            line.end = breakAt;
            line.width = 0.0f;
            for (std::size_t k = line.begin; k < line.end; ++k) line.width += advance(chars[k].code);
            lines.push_back(line);
            // The space broken at belongs to neither line; a break inside a word skips nothing.
            const std::size_t next = breakAt < i && chars[breakAt].code == U' ' ? breakAt + 1 : breakAt;
            line = Line{next, next, 0.0f};
            // Characters after the break were measured for the old line and now count towards the
            // new one.
            for (std::size_t k = next; k < i; ++k) line.width += advance(chars[k].code);
            lastSpace = std::string::npos;
        }
        if (c == U' ') lastSpace = i;
        line.width += a;
    }
    line.end = chars.size();
    // Pushed even when empty, so lines has at least one entry and back() below is valid.
    lines.push_back(line);
    // Spaces at a soft break's end take no room.
    for (auto& l : lines)
        while (l.end > l.begin && chars[l.end - 1].code == U' ') l.width -= advance(chars[--l.end].code);

    TextBlock block;
    if (style.ellipsis) {
        // Whole lines that fit, at least one: 60 high with 24 per line gives 2. The 0.01 keeps a
        // rounding error from losing a line that fits exactly.
        const int fit = std::max(1, static_cast<int>(std::floor(box.size().y / std::max(lineHeight, 1.0f) + 0.01f)));
        bool cut = false;
        if (static_cast<int>(lines.size()) > fit) {
            lines.resize(static_cast<std::size_t>(fit));
            cut = true;
        }
        Line& last = lines.back();
        // Half a pixel of tolerance stops rounding from cutting text that fits.
        if (cut || last.width > width + 0.5f) {
            const float dots = advance(kEllipsis);
            while (last.end > last.begin && last.width + dots > width + 0.5f) last.width -= advance(chars[--last.end].code);
            while (last.end > last.begin && chars[last.end - 1].code == U' ') last.width -= advance(chars[--last.end].code);
            const glm::vec4 colour = last.end > last.begin ? chars[last.end - 1].color : style.color;
            // Inserting shifts only later characters, which no remaining line uses, so the earlier
            // ranges stay right.
            chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(last.end), StyledChar{kEllipsis, colour});
            ++last.end;
            last.width += dots;
            block.truncated = true;
        }
        // Other over-wide lines (wrapped words that are still too long) are cut the same way.
        for (std::size_t n = 0; n + 1 < lines.size(); ++n)
            while (lines[n].width > width + 0.5f && lines[n].end > lines[n].begin + 1) lines[n].width -= advance(chars[--lines[n].end].code);
    }

    block.lines = static_cast<int>(lines.size());
    const float total = lineHeight * static_cast<float>(lines.size());
    float top = box.min.y;
    // Text taller than the box makes the offset negative and runs over equally at top and bottom.
    if (style.vAlign == VAlign::Middle) top = box.min.y + 0.5f * (box.size().y - total);
    if (style.vAlign == VAlign::Bottom) top = box.max.y - total;
    top = std::round(top);
    float widest = 0.0f;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        widest = std::max(widest, l.width);
        float x = box.min.x;
        if (style.hAlign == HAlign::Center) x = box.min.x + 0.5f * (width - l.width);
        if (style.hAlign == HAlign::Right) x = box.max.x - l.width;
        // The pen starts on the baseline at whole pixels. Rounding each line from the total offset
        // keeps the error from adding up over many lines.
        glm::vec2 pen(std::round(x), top + std::round(atlas.ascent() + lineHeight * static_cast<float>(n)));
        for (std::size_t k = l.begin; k < l.end; ++k) {
            const auto& g = atlas.Get(chars[k].code);
            // Characters without a picture, such as spaces, only move the pen.
            if (g.size.x > 0.0f && g.size.y > 0.0f) {
                const glm::vec2 min = pen + g.bearing;
                block.glyphs.push_back({min, min + g.size, g.uvMin, g.uvMax, chars[k].color});
            }
            pen.x += g.advance;
        }
    }
    float left = box.min.x;
    if (style.hAlign == HAlign::Center) left = box.min.x + 0.5f * (width - widest);
    if (style.hAlign == HAlign::Right) left = box.max.x - widest;
    block.bounds = {{left, top}, {left + widest, top + total}};
    return block;
}

}  // namespace engine::ui
