/*
 * Walks UTF-8 text sequence by sequence and either drops or spells out the code points that one
 * shared predicate calls invisible. Both walks step over a single byte where the text is
 * ill-formed, so the characters after it are still examined.
 */
#include "engine/util/visible_text.h"

#include "engine/util/utf8.h"

#include <fmt/format.h>

namespace engine {

bool IsInvisibleControl(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    if (c == 0x061C || c == 0x180E) return true;  // Arabic letter mark, Mongolian vowel separator
    if (c == 0x200B || c == 0x200E || c == 0x200F) return true;
    if (c >= 0x2028 && c <= 0x202E) return true;  // separators, embeddings, overrides
    if (c >= 0x2060 && c <= 0x206F) return true;  // word joiner, invisible operators, isolates
    return c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

std::string WithoutInvisibleControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8SequenceLength(text, i);
        if (n == 0) {
            ++i;
            continue;
        }
        // Only whole well-formed sequences are copied, so the result is itself well-formed UTF-8.
        if (!IsInvisibleControl(Utf8CodePointAt(text, i, n))) out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8SequenceLength(text, i);
        if (n == 0) {
            // The cast keeps a byte above 0x7F from formatting as a negative number.
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        const char32_t c = Utf8CodePointAt(text, i, n);
        // The short escapes are tested before the predicate, which is also true for newline,
        // return and tab.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x80 && IsInvisibleControl(c)) {
            out += fmt::format("\\x{:02X}", static_cast<unsigned>(c));
        } else if (IsInvisibleControl(c)) {
            out += fmt::format("\\u{{{:04X}}}", static_cast<unsigned>(c));
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}

}  // namespace engine
