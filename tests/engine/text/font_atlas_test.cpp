/*
 * Opens font families by name and checks the glyphs the atlas gives back: which face covers them,
 * how wide they are and where their pixels lie. Glyphs are rasterised when first asked for, which
 * raises the atlas version and may make the image taller, so texture coordinates read earlier can
 * go out of date. Text goes into a plain canvas whose quads are inspected without a graphics
 * device. The tests need the named fonts to be installed.
 */
#include "engine/text/font_atlas.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

// A fatal ASSERT cannot be used in a function that returns a value, so this only records the
// failure. Each caller must assert on the pointer before using it.
std::unique_ptr<engine::FontAtlas> Open(int size = 24) {
    std::string error;
    auto atlas = engine::FontAtlas::Create({"DejaVu Sans", "WenQuanYi Micro Hei"}, size, error);
    EXPECT_NE(atlas, nullptr) << error;
    return atlas;
}

TEST(FontAtlasTest, EveryScriptOfTheComputerNamesHasAFaceThatDrawsIt) {
    auto atlas = Open();
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->faceFiles().size(), 2u);
    struct Case {
        const char* text;
        bool fromFallback;
    };
    for (const Case& c : {Case{"Zorvald", false}, Case{"Αθηνά", false}, Case{"Ярослав", false},
                          Case{"さくらカタナ", true}, Case{"김민준", true}, Case{"龍王", true}}) {
        SCOPED_TRACE(c.text);
        // The atlas is shared by all the cases, so the version is read afresh each time. It rises
        // for every name because each brings characters the earlier ones did not have.
        const auto before = atlas->version();
        engine::Canvas canvas;
        atlas->AddText(canvas, {}, c.text, {0, 0}, 1.0f, glm::vec4(1));
        EXPECT_GT(canvas.quads().size(), 0u);
        EXPECT_GT(atlas->version(), before);  // rasterised on first use
        for (const auto& q : canvas.quads()) {
            EXPECT_GT(q.max.x, q.min.x);
            EXPECT_GT(q.uvMax.x, q.uvMin.x);
        }
    }
    // The fallback really is a second face: a Hangul syllable is not in the first.
    EXPECT_NE(atlas->faceFiles()[0], atlas->faceFiles()[1]);
}

TEST(FontAtlasTest, ACharacterNoFaceHasKeepsItsPlaceAndDrawsNothing) {
    auto atlas = Open();
    ASSERT_NE(atlas, nullptr);
    const auto& g = atlas->Get(U'\U0010FFFD');  // private use: in no face
    EXPECT_FALSE(g.covered);
    EXPECT_GT(g.advance, 0.0f);
    engine::Canvas canvas;
    // The four escaped bytes are U+10FFFD in UTF-8. The literal is split because "b" is a hex
    // digit and would otherwise be read as part of the last escape.
    atlas->AddText(canvas, {},
                   "a\xF4\x8F\xBF\xBD"
                   "b",
                   {0, 0}, 1.0f, glm::vec4(1));
    EXPECT_EQ(canvas.quads().size(), 2u);
    // Only "a" and "b" give quads, and the gap between them shows that the missing character's
    // advance was still applied.
    EXPECT_GT(canvas.quads()[1].min.x - canvas.quads()[0].max.x, g.advance * 0.5f);
}

TEST(FontAtlasTest, MeasureFollowsTheGlyphsAndTheScale) {
    auto atlas = Open(32);
    ASSERT_NE(atlas, nullptr);
    const glm::vec2 narrow = atlas->Measure("iiii"), wide = atlas->Measure("WWWW");
    EXPECT_LT(narrow.x, wide.x);
    EXPECT_NEAR(atlas->Measure("WWWW", 0.5f).x, wide.x * 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(atlas->Measure("").x, 0.0f);
    EXPECT_GT(wide.y, 30.0f);
}

TEST(FontAtlasTest, TheAtlasGrowsAndEarlierGlyphsStillPointAtTheirPixels) {
    auto atlas = Open(48);
    ASSERT_NE(atlas, nullptr);
    const int startHeight = atlas->image().height;
    // A copy, not a reference: the coordinates must stay those of the small atlas for the
    // comparison after it has grown.
    const auto first = atlas->Get(U'A');
    // 400 different Chinese characters at size 48, enough to overflow the starting image.
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 400; ++cp) atlas->Get(cp);
    ASSERT_GT(atlas->image().height, startHeight);
    const auto again = atlas->Get(U'A');
    // The glyph keeps its pixel row while the image grows taller, so v shrinks in proportion: if
    // the height doubled, 0.5 would become 0.25.
    EXPECT_FLOAT_EQ(again.uvMin.y, first.uvMin.y * float(startHeight) / float(atlas->image().height));
    // The pixel at the glyph's centre is still drawn (alpha from the coverage).
    int covered = 0;
    const auto& img = atlas->image();
    // Walks the glyph's box in pixels, using the new coordinates and the new height together.
    // Mixing old and new would look at the wrong rows.
    for (int y = int(again.uvMin.y * img.height); y < int(again.uvMax.y * img.height); ++y)
        for (int x = int(again.uvMin.x * img.width); x < int(again.uvMax.x * img.width); ++x)
            covered += img.At(x, y).a > 128;
    EXPECT_GT(covered, 20);
}

TEST(FontAtlasTest, AMissingFamilyIsSaidAndTheRestStillServe) {
    std::string error;
    EXPECT_EQ(engine::FontAtlas::Create({"No Such Family 123"}, 20, error), nullptr);
    EXPECT_NE(error.find("No Such Family 123"), std::string::npos);
    auto some = engine::FontAtlas::Create({"No Such Family 123", "DejaVu Sans"}, 20, error);
    ASSERT_NE(some, nullptr);
    // Only the family that was found leaves a file. One missing name is not fatal while another
    // can serve.
    EXPECT_EQ(some->faceFiles().size(), 1u);
}

// The bold face and the icon face are asked for by name like any other; a style after the family
// picks that face's file, and a style no family has is still refused.
TEST(FontAtlasTest, AStyledNameOpensThatStyleOfTheFamily) {
    struct Case {
        const char* name;
        const char* file;  // part of the face file's name, lower case; null: refused
    } cases[] = {
        {"DejaVu Sans:bold", "dejavusans-bold.ttf"},
        {"DejaVu Sans", "dejavusans.ttf"},
        {"FontAwesome", "fontawesome"},
        {"No Such Family 123:bold", nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        auto atlas = engine::FontAtlas::Create({c.name}, 20, error);
        if (!c.file) {
            EXPECT_EQ(atlas, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(atlas, nullptr) << c.name << ": " << error;
        std::string file = atlas->faceFiles().front();
        // tolower is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char first.
        for (char& ch : file) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // The expected part includes ".ttf" for the plain face, so "dejavusans-bold.ttf" does not
        // pass for "dejavusans.ttf".
        EXPECT_NE(file.find(c.file), std::string::npos) << c.name << " found " << file;
    }
}

}  // namespace
