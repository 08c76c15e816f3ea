/*
 * Draws a string through a cached layout. Each draw picks the face for the current scale, compares
 * the inputs with those of the last layout, and lays out again on a difference. The cache is
 * mutable because Draw is const.
 */
#include "engine/ui/text.h"

#include "engine/ui/painter.h"

#include <cmath>

namespace engine::ui {

namespace {
// A field added to TextStyle must be compared here too, or changing it leaves the old layout on
// screen.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.color == b.color && a.hAlign == b.hAlign && a.vAlign == b.vAlign && a.wrap == b.wrap && a.ellipsis == b.ellipsis &&
           a.richText == b.richText && a.lineSpacing == b.lineSpacing;
}
}  // namespace

void Text::Draw(Painter& painter) const {
    if (text_.empty()) return;
    // Faces exist in whole pixel sizes: 24 at a scale of 1.5 asks for 36.
    const int pixels = static_cast<int>(std::lround(fontSize * pixelScale().y));
    const UiFonts::Face face = painter.fonts().Get(bold, pixels);
    if (!face.atlas) return;
    const Rect box = computedRect();
    Cache& c = cache_;
    // Laid out again only when something it depends on changed (the atlas's version too: a grown
    // atlas moves its glyphs).
    if (c.text != text_ || !(c.box == box) || c.pixels != pixels || c.bold != bold || !SameStyle(c.style, style) ||
        c.atlas != face.atlas || c.version != face.atlas->version()) {
        c.block = LayOutText(*face.atlas, text_, box, style);
        c.text = text_;
        c.box = box;
        c.pixels = pixels;
        c.bold = bold;
        c.style = style;
        c.atlas = face.atlas;
        // Read after the layout, which may itself have added glyphs to the atlas.
        c.version = face.atlas->version();
    }
    painter.Text(c.block, face.texture);
}

}  // namespace engine::ui
