/*
 * Builds JSON text by appending to a string the caller owns, so output grows in place and earlier
 * content stays. Floating-point values first pass a filter for those with no plain number form,
 * then share one stack-buffer conversion with the integers. Strings are scanned bytewise, with
 * untouched stretches copied in bulk between escapes. Separate helpers repair text without quoting
 * it and widen a float by way of its decimal digits.
 */
#include "core/json/json_write.h"

#include "core/json/float_chars.h"

#include <array>
#include <charconv>
#include <type_traits>

namespace Velkor {
namespace json_form {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

namespace {

template <class T>
void AppendChars(std::string& out, T value) {
    // The longest 64-bit integer takes 20 characters, sign included, so the integer branch cannot
    // run out of room. Nothing terminates the text; only the written range is appended.
    std::array<char, 32> buffer;
    if constexpr (std::is_floating_point_v<T>)
        out.append(buffer.data(), ShortestChars(buffer.data(), buffer.data() + buffer.size(), value));
    else
        out.append(buffer.data(), std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr);
}

template <class T>
void AppendFloating(std::string& out, T value) {
    // JSON has no NaN or infinity, so both become null.
    if (!std::isfinite(value))
        out.append("null");
    else if (value == 0 && std::signbit(value))
        out.append("-0.0");  // "-0" would read back as the integer 0
    else
        AppendChars(out, value);
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    std::size_t run = 0;  // start of the bytes still to copy verbatim
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        // A length of zero marks a byte that starts no sequence; it falls through to be replaced.
        if (c >= 0x80) {
            if (const std::size_t length = Utf8SequenceLength(text, i)) {
                i += length;
                continue;
            }
        }
        // Flush the pending run before the escape to keep the order: for a"b, this copies a, the
        // escape follows, and the last append copies b.
        out.append(text.data() + run, i - run);
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            default:
                if (c >= 0x80) {
                    out.append(kReplacement);
                } else {
                    out.append("\\u00");
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                }
        }
        run = ++i;
    }
    out.append(text.data() + run, i - run);
    out += '"';
}

void AppendNumber(std::string& out, float value) {
    AppendFloating(out, value);
}
void AppendNumber(std::string& out, double value) {
    AppendFloating(out, value);
}
void AppendInteger(std::string& out, std::int64_t value) {
    AppendChars(out, value);
}
void AppendUnsigned(std::string& out, std::uint64_t value) {
    AppendChars(out, value);
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
        } else if (const std::size_t length = Utf8SequenceLength(text, i)) {
            i += length;
        } else {
            // Empty only before the first replacement, so clean text never allocates here.
            if (out.empty()) out.reserve(text.size() + kReplacement.size());
            out.append(text.data() + run, i - run);
            out.append(kReplacement);
            run = ++i;
        }
    }
    // Any replacement moves run to at least 1, so zero means the text is unchanged.
    if (run == 0) return std::string(text);
    out.append(text.data() + run, i - run);
    return out;
}

// Going through text keeps the short decimal: 0.1f written as 0.1 reads back as 0.1, where a cast
// gives 0.10000000149011612.
double ShortestDouble(float value) {
    std::array<char, 32> buffer;
    const char* written = ShortestChars(buffer.data(), buffer.data() + buffer.size(), value);
    double result = 0;
    ReadDouble(buffer.data(), written, result);
    return result;
}

}  // namespace json_form
}  // namespace Velkor
