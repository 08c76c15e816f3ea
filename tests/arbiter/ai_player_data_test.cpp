/*
 * Checks the fixed list of computer player names by decoding each one from UTF-8 and testing its
 * code points. Lengths and scripts are judged per code point, not per byte, so a Hangul syllable
 * of three bytes counts as one character.
 */
#include "arbiter/records/ai_player_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Velkor {
namespace {

// Code points of well-formed UTF-8, or nothing.
std::optional<std::vector<char32_t>> Decode(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length. 0 marks a byte that can't start a character: a
        // continuation byte (0x80 to 0xBF), or 0xC0 and 0xC1, which could only begin overlong
        // forms.
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC2 ? 2
                                                  : 0;
        // Checked before the inner loop, which would otherwise read past the end of a truncated
        // name.
        if (length == 0 || i + length > text.size()) return std::nullopt;
        // Keeps only the payload bits of the lead byte. For D0 81 the mask is 0x7F >> 2 = 0x1F,
        // leaving 0x10; the loop then yields 0x10 << 6 | 0x01 = U+0401.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

bool IsAsciiLetterOrDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// Letters of the scripts the list draws on: Greek, Cyrillic, kana, Hangul syllables.
bool IsOtherScriptLetter(char32_t c) {
    // The gaps are deliberate: U+0387 and U+30FB are punctuation, U+03A2 is unassigned, and U+0482
    // to U+0489 are a sign and combining marks.
    return c == 0x386 || (c >= 0x388 && c <= 0x3CE && c != 0x3A2) || (c >= 0x400 && c <= 0x481) ||
           (c >= 0x48A && c <= 0x4FF) || (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) ||
           c == 0x30FC || (c >= 0xAC00 && c <= 0xD7A3);
}

TEST(AIPlayerData, NamesAreDistinctShortAndAlphanumeric) {
    ASSERT_EQ(AIPlayerData::names.size(), 601u);
    std::set<std::string_view> seen;
    int otherScripts = 0;
    for (const std::string_view name : AIPlayerData::names) {
        EXPECT_TRUE(seen.insert(name).second) << "duplicate " << name;
        const auto codePoints = Decode(name);
        // Must be an ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(codePoints) << "ill-formed UTF-8 in " << name;
        EXPECT_GE(codePoints->size(), 2u) << name;
        EXPECT_LE(codePoints->size(), 31u) << name;
        bool other = false;
        for (const char32_t c : *codePoints) {
            EXPECT_TRUE(IsAsciiLetterOrDigit(c) || IsOtherScriptLetter(c)) << name << " U+" << std::hex << +c;
            other = other || c > 0x7F;
        }
        // Adds one per name, however many such letters the name has.
        otherScripts += other;
    }
    // A few, not most.
    EXPECT_GE(otherScripts, 5);
    EXPECT_LE(otherScripts, 60);
}

}  // namespace
}  // namespace Velkor
