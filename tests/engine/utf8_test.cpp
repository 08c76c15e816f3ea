#include "engine/util/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, CodePointsAndMalformedSequences) {
    struct Case {
        std::string text;
        std::u32string points;
    };
    const Case cases[] = {
        {"", U""},
        {"abc", U"abc"},
        {"é", U"é"},
        {"Ωκ", U"Ωκ"},
        {"한국", U"한국"},
        {"\xF0\x9F\x9A\x80", U"\U0001F680"},
        {"a\xC3", U"a\uFFFD"},                              // cut short at the end
        {"\xC3(", U"\uFFFD("},                              // a continuation byte missing: the next byte still counts
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // an overlong "/": two bad bytes, never a slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate: each byte on its own
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xFF", U"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::DecodeUtf8(c.text), c.points);
        EXPECT_EQ(engine::CountUtf8(c.text), c.points.size());
    }
}

}  // namespace
