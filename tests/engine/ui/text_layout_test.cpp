// Text layout: colour tags, wrapping at spaces, ellipsis where the box runs out, alignment.
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

namespace {

using engine::ui::HAlign;
using engine::ui::LayOutText;
using engine::ui::Rect;
using engine::ui::TextStyle;
using engine::ui::VAlign;

class TextLayout : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        atlas = engine::FontAtlas::Create({"DejaVu Sans"}, 20, error);
        ASSERT_NE(atlas, nullptr) << error;
    }
    float Width(const char* s) { return atlas->Measure(s).x; }
    std::unique_ptr<engine::FontAtlas> atlas;
};

TEST_F(TextLayout, ColourTagsTintTheirRunAndBrokenTagsStayAsWritten) {
    const glm::vec4 base(1, 1, 1, 0.5f);
    struct Case {
        const char* text;
        std::u32string shown;
        int tinted;  // characters that take the tag's colour
    } cases[] = {
        {"<color=#49FF32>3</color>/4", U"3/4", 1},
        {"GET <color=red>2x</color> REWARDS", U"GET 2x REWARDS", 2},
        {"<color=#49FF3280>a<color=#000000>b</color>c</color>d", U"abcd", 3},
        {"<color=#zz>x</color>", U"<color=#zz>x</color>", 0},  // no such colour: shown, and so the close
        {"1 < 2", U"1 < 2", 0},
    };
    for (const auto& c : cases) {
        const auto chars = engine::ui::ParseRichText(c.text, base, true);
        std::u32string shown;
        int tinted = 0;
        for (const auto& ch : chars) {
            shown += ch.code;
            tinted += ch.color != base;
        }
        EXPECT_EQ(shown, c.shown) << c.text;
        EXPECT_EQ(tinted, c.tinted) << c.text;
    }
    const auto green = engine::ui::ParseRichText("<color=#49FF32>3</color>", base, true);
    EXPECT_NEAR(green[0].color.g, 1.0f, 1e-6f);
    EXPECT_NEAR(green[0].color.r, 0x49 / 255.0f, 1e-6f);
    EXPECT_NEAR(green[0].color.a, 0.5f, 1e-6f);                                     // the text's own alpha still applies
    EXPECT_EQ(engine::ui::ParseRichText("<color=red>x", base, false).size(), 12u);  // plain text
}

TEST_F(TextLayout, WrapsAtSpacesAndEndsInAnEllipsisWhereTheBoxRunsOut) {
    const float line = atlas->lineHeight();
    const float w = Width("alpha beta");
    TextStyle wrap;
    wrap.wrap = true;
    wrap.vAlign = VAlign::Top;
    const Rect tall{{0, 0}, {w + 2, line * 5}};
    auto block = LayOutText(*atlas, "alpha beta gamma", tall, wrap);
    EXPECT_EQ(block.lines, 2);
    EXPECT_FALSE(block.truncated);
    EXPECT_LE(block.bounds.size().x, w + 2);

    const Rect oneLine{{0, 0}, {w + 2, line * 1.5f}};  // room for a single line
    block = LayOutText(*atlas, "alpha beta gamma delta", oneLine, wrap);
    EXPECT_EQ(block.lines, 1);
    EXPECT_TRUE(block.truncated);
    EXPECT_LE(block.bounds.max.x, oneLine.max.x + 0.5f);

    TextStyle single;
    const Rect narrow{{0, 0}, {Width("Sound eff"), line}};
    block = LayOutText(*atlas, "Sound effects", narrow, single);
    EXPECT_TRUE(block.truncated);
    EXPECT_LE(block.bounds.max.x, narrow.max.x + 0.5f);
    single.ellipsis = false;  // allowed to run over
    block = LayOutText(*atlas, "Sound effects", narrow, single);
    EXPECT_FALSE(block.truncated);
    EXPECT_GT(block.bounds.max.x, narrow.max.x);

    block = LayOutText(*atlas, "one\ntwo\nthree", tall, wrap);
    EXPECT_EQ(block.lines, 3);
}

TEST_F(TextLayout, AlignmentPlacesTheBlockInTheBox) {
    const Rect box{{100, 100}, {500, 300}};
    const float w = Width("Score"), line = atlas->lineHeight();
    struct Case {
        HAlign h;
        VAlign v;
        glm::vec2 min;
    } cases[] = {
        {HAlign::Left, VAlign::Top, {100, 100}},
        {HAlign::Center, VAlign::Middle, {300 - w / 2, 200 - line / 2}},
        {HAlign::Right, VAlign::Bottom, {500 - w, 300 - line}},
    };
    for (const auto& c : cases) {
        TextStyle s;
        s.hAlign = c.h;
        s.vAlign = c.v;
        const auto block = LayOutText(*atlas, "Score", box, s);
        EXPECT_NEAR(block.bounds.min.x, c.min.x, 1.0f);
        EXPECT_NEAR(block.bounds.min.y, c.min.y, 1.0f);
        ASSERT_FALSE(block.glyphs.empty());
        for (const auto& g : block.glyphs) {  // every glyph inside the line's box
            EXPECT_GE(g.min.x, block.bounds.min.x - 2.0f);
            EXPECT_LE(g.max.x, block.bounds.max.x + 2.0f);
            EXPECT_GE(g.min.y, block.bounds.min.y - 1.0f);
            EXPECT_LE(g.max.y, block.bounds.max.y + 1.0f);
        }
    }
}

}  // namespace
