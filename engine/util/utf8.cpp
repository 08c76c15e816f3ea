/*
 * Validates and decodes UTF-8 one sequence at a time. The length check comes first and its result
 * is handed to the code point reader, which does no checking itself; the decoding and counting
 * loops both move one byte past anything ill-formed, so their totals agree.
 */
#include "engine/util/utf8.h"

namespace engine {

std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // Leads C0 and C1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // Has to precede the reads below, which would otherwise run past the end on a cut-off
    // sequence.
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

char32_t Utf8CodePointAt(std::string_view text, std::size_t i, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead's length bits are masked off, then each further byte adds six: E2 82 AC goes 0x2,
    // 0x82, 0x20AC.
    char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F)
                                  : length == 3   ? (lead & 0x0F)
                                                  : (lead & 0x07);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return c;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Enough for any input, as no code point takes less than one byte.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8SequenceLength(text, i);
        if (n == 0) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so E2 82 41 gives two replacement characters and then 'A'.
            ++i;
            continue;
        }
        out.push_back(Utf8CodePointAt(text, i, n));
        i += n;
    }
    return out;
}

std::size_t CountUtf8(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const std::size_t n = Utf8SequenceLength(text, i);
        i += n > 0 ? n : 1;
    }
    return count;
}

}  // namespace engine
