/*
 * Turns JSON text into numbers, strings and skipped values for the templates that fill records,
 * and converts numbers of a parsed document into the same NumberValue. The reader is one cursor,
 * p_, moving forward between begin_ and end_: a caller peeks at the next byte to choose a kind,
 * then calls the matching read, which leaves the cursor just past what it took. Malformed text
 * raises JsonSyntaxError at the cursor's offset, while a well-formed value of an unwanted kind
 * raises JsonFormError. Strings are handed out as views into the text where possible, so the text
 * must outlive the reader and those views.
 */
#include "core/json/json_read.h"

#include "core/json/float_chars.h"
#include "core/json/json_write.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace Velkor::json_form {

// The unsigned test comes first because is_number_integer() is true for unsigned values too, and
// reading one above 2^63-1 as int64 would make it negative. `text` stays empty here.
NumberValue NumberOf(const nlohmann::json& j) {
    NumberValue n;
    if (j.is_number_unsigned()) {
        n.whole = true;
        n.magnitude = j.get<std::uint64_t>();
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        n.whole = true;
        n.negative = v < 0;
        // Negating in unsigned arithmetic keeps the lowest int64 defined: -2^63 gives magnitude
        // 2^63, which no int64 could hold.
        n.magnitude =
            n.negative ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    } else {
        n.value = j.get<double>();
    }
    return n;
}

namespace {

// Bytes a string copies as they are: printable ASCII but the quote and the backslash.
constexpr auto kPlain = [] {
    // Bytes from 0x80 up stay false, so the string scan stops at them and checks their UTF-8 form.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns the position after the last byte written. Up to four bytes go out with no bounds check,
// so the caller must have sized the buffer. For example, U+20AC takes the third branch and becomes
// E2 82 AC.
char* EncodeUtf8(char* out, char32_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Decimal order of magnitude of a checked number literal (its digits start at `digits`).
long Magnitude(const char* digits, const char* integerEnd, const char* end) {
    // The result is the power of ten when the number is written as 0.d... with a non-zero first
    // digit: "123e400" gives 3 + 400 = 403, "0.001" gives -2. ReadNumber uses its sign to tell
    // overflow from underflow.
    long order = 0;
    const char* p = integerEnd;
    if (integerEnd - digits == 1 && *digits == '0') {
        if (p != end && *p == '.')
            for (++p; p != end && *p == '0'; ++p) --order;
    } else {
        order = integerEnd - digits;
    }
    while (p != end && *p != 'e' && *p != 'E') ++p;
    if (p != end) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-') ++p;
        long exponent = 0;
        // The bound stops an absurdly long exponent from overflowing: the last step starts below
        // 100000000, so the result stays below 1000000000, which fits even a 32-bit long.
        for (; p != end && exponent < 100000000; ++p) exponent = exponent * 10 + (*p - '0');
        order += negative ? -exponent : exponent;
    }
    return order;
}

}  // namespace

// begin_ stays before a byte-order mark, so error offsets count its three bytes.
TextReader::TextReader(std::string_view text)
    : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {
    if (text.starts_with("\xEF\xBB\xBF")) p_ += 3;  // a byte-order mark, as the document parser allows
}

void TextReader::Fail(std::string_view problem) const {
    throw JsonSyntaxError(static_cast<std::size_t>(p_ - begin_), problem);
}

void TextReader::SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
}

// Moves the cursor past white space even if the caller then takes nothing. A NUL byte in the text
// looks the same as the end, so callers compare p_ with end_ where the difference matters.
char TextReader::Peek() {
    SkipSpace();
    return p_ == end_ ? '\0' : *p_;
}

// Throws when no JSON value can start here. As it runs while the arguments of ThrowWrongType are
// evaluated, broken text is reported as a syntax error rather than as a wrong type.
const char* TextReader::KindAhead() {
    switch (Peek()) {
        case '{':
            return "object";
        case '[':
            return "array";
        case '"':
            return "string";
        case 't':
        case 'f':
            return "boolean";
        case 'n':
            return "null";
        default:
            if (IsNumberStart(Peek())) return "number";
            Fail(p_ == end_ ? "unexpected end of text" : "unexpected character");
    }
}

bool TextReader::TryConsume(char c) {
    if (Peek() != c) return false;
    ++p_;
    return true;
}

void TextReader::Expect(char c) {
    if (!TryConsume(c)) Fail(p_ == end_ ? "unexpected end of text" : std::string("expected '") + c + "'");
}

void TextReader::Open(char bracket, const char* expected) {
    if (Peek() != bracket) ThrowWrongType(expected, KindAhead());
    ++p_;
}

// Does not skip white space, so callers peek first. What follows the literal is not checked: in
// "nullx" the x is left for the next read to refuse.
void TextReader::ExpectLiteral(std::string_view literal) {
    if (static_cast<std::size_t>(end_ - p_) < literal.size() ||
        std::string_view(p_, literal.size()) != literal)
        Fail("invalid literal");
    p_ += literal.size();
}

// An 'n' commits to null: "nope" throws instead of returning false.
bool TextReader::TryNull() {
    if (Peek() != 'n') return false;
    ExpectLiteral("null");
    return true;
}

// Anything but 't' is matched against "false", so a caller wanting a wrong-type error must check
// the first byte beforehand, as ReadText does.
bool TextReader::ReadBool() {
    if (Peek() == 't') {
        ExpectLiteral("true");
        return true;
    }
    ExpectLiteral("false");
    return false;
}

NumberValue TextReader::ReadNumber() {
    SkipSpace();
    const char* start = p_;
    NumberValue n;
    if (p_ != end_ && *p_ == '-') {
        n.negative = true;
        ++p_;
    }
    const char* digits = p_;
    // A leading zero stands alone: "012" yields 0 and leaves "12", which the next read refuses.
    if (p_ != end_ && *p_ == '0') {
        ++p_;
    } else if (p_ != end_ && IsDigit(*p_)) {
        while (p_ != end_ && IsDigit(*p_)) ++p_;
    } else {
        Fail("invalid number");
    }
    const char* integerEnd = p_;
    bool fraction = false;
    if (p_ != end_ && *p_ == '.') {
        ++p_;
        if (p_ == end_ || !IsDigit(*p_)) Fail("invalid number");
        while (p_ != end_ && IsDigit(*p_)) ++p_;
        fraction = true;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
        ++p_;
        if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
        if (p_ == end_ || !IsDigit(*p_)) Fail("invalid number");
        while (p_ != end_ && IsDigit(*p_)) ++p_;
        fraction = true;
    }
    n.text = std::string_view(start, static_cast<std::size_t>(p_ - start));
    if (!fraction) {
        // Like the document parser: integers beyond 64 bits (or below -2^63) become doubles.
        const auto [end, ec] = std::from_chars(digits, integerEnd, n.magnitude);
        // Digits are parsed without their sign, so both 18446744073709551615 and
        // -9223372036854775808 stay whole, while -9223372036854775809 falls through to the double
        // path.
        if (ec == std::errc() && end == integerEnd &&
            (!n.negative || n.magnitude <= std::uint64_t(1) << 63)) {
            n.whole = true;
            return n;
        }
    }
    // From here the sign lives in `value`, since ReadDouble starts at the minus. `magnitude` may
    // hold a leftover, so users must test `whole` first.
    n.negative = false;
    const auto [end, ec] = ReadDouble(start, p_, n.value);
    // std::from_chars gives the same code for too large and too small and leaves the value
    // untouched. "1e-400" has order -399 and becomes zero; "0.001e400" has order 398 and fails.
    if (ec == std::errc::result_out_of_range) {
        // Too small reads as zero; too large is refused, as the document parser refuses infinity.
        if (Magnitude(digits, integerEnd, p_) > 0) Fail("number overflow");
        n.value = n.text.front() == '-' ? -0.0 : 0.0;
    } else if (ec != std::errc() || end != p_) {
        Fail("invalid number");
    }
    return n;
}

// Expects the cursor just after the 'u' and moves it four bytes on success.
char32_t TextReader::ReadHex4() {
    if (end_ - p_ < 4) Fail("unterminated escape");
    char32_t v = 0;
    for (int i = 0; i < 4; ++i, ++p_) {
        const char c = *p_;
        v <<= 4;
        if (IsDigit(c))
            v |= static_cast<char32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v |= static_cast<char32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            v |= static_cast<char32_t>(c - 'A' + 10);
        else
            Fail("invalid \\u escape");
    }
    return v;
}

// The result may point into `scratch`, so it is valid only until that buffer is changed or reused.
std::string_view TextReader::ReadStringView(std::string& scratch) {
    SkipSpace();
    if (p_ == end_ || *p_ != '"') Fail("expected a string");
    ++p_;
    const char* start = p_;
    const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
    char* out = nullptr;  // once an escape is met, the text is decoded into `scratch`
    // Start of the bytes not yet copied to `scratch`. Multi-byte characters pass without moving
    // it, so they are copied along with the plain text around them.
    const char* run = p_;
    for (;;) {
        if (p_ == end_) Fail("unterminated string");
        while (p_ != end_ && kPlain[static_cast<unsigned char>(*p_)]) ++p_;
        if (p_ == end_) Fail("unterminated string");
        const auto c = static_cast<unsigned char>(*p_);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(rest, static_cast<std::size_t>(p_ - rest.data()));
            if (length == 0) Fail("ill-formed UTF-8");
            p_ += length;
            continue;
        }
        if (c < 0x20) Fail("control character in string");
        if (c == '"' && !out) {
            ++p_;
            return std::string_view(start, static_cast<std::size_t>(p_ - 1 - start));
        }
        if (!out) {
            // Decoded text is never longer than its escaped form: size the buffer once.
            const char* q = p_;
            while (q < end_ && *q != '"') q += *q == '\\' && q + 1 < end_ ? 2 : 1;
            scratch.resize(static_cast<std::size_t>(std::min(q, end_) - start));
            out = scratch.data();
        }
        out = std::copy(run, p_, out);
        if (c == '"') {
            ++p_;
            scratch.resize(static_cast<std::size_t>(out - scratch.data()));
            return scratch;
        }
        ++p_;  // the backslash
        if (p_ == end_) Fail("unterminated escape");
        switch (*p_++) {
            case '"':
                *out++ = '"';
                break;
            case '\\':
                *out++ = '\\';
                break;
            case '/':
                *out++ = '/';
                break;
            case 'b':
                *out++ = '\b';
                break;
            case 'f':
                *out++ = '\f';
                break;
            case 'n':
                *out++ = '\n';
                break;
            case 'r':
                *out++ = '\r';
                break;
            case 't':
                *out++ = '\t';
                break;
            case 'u': {
                char32_t cp = ReadHex4();
                if (cp >= 0xDC00 && cp <= 0xDFFF) Fail("lone low surrogate");
                // Characters above U+FFFF arrive as two escapes: D83D and DE00 give 0x10000 +
                // 0xF400 + 0x200 = 0x1F600.
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') Fail("lone high surrogate");
                    p_ += 2;
                    const char32_t low = ReadHex4();
                    if (low < 0xDC00 || low > 0xDFFF) Fail("lone high surrogate");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                out = EncodeUtf8(out, cp);
                break;
            }
            default:
                Fail("invalid escape");
        }
        run = p_;
    }
}

// `out` doubles as the scratch buffer, so equal data pointers mean the text was decoded in place
// and needs no copy. After a failure it may hold partly decoded text.
void TextReader::ReadString(std::string& out) {
    const std::string_view text = ReadStringView(out);
    if (text.data() != out.data()) out.assign(text);
}

// Reads the value in full and drops it, so an ignored member with bad UTF-8 or an overflowing
// number still fails the read.
void TextReader::SkipScalar() {
    switch (Peek()) {
        case '"': {
            std::string scratch;
            ReadStringView(scratch);
            return;
        }
        case 't':
            ExpectLiteral("true");
            return;
        case 'f':
            ExpectLiteral("false");
            return;
        case 'n':
            ExpectLiteral("null");
            return;
        default:
            if (IsNumberStart(Peek())) {
                ReadNumber();
                return;
            }
            Fail(p_ == end_ ? "unexpected end of text" : "unexpected character");
    }
}

// Nesting costs a byte in `open` per level instead of a stack frame. For {"a":[1]} it pushes '{',
// reads the name, pushes '[', skips 1, then pops both and returns.
void TextReader::SkipValue() {
    std::vector<char> open;  // the brackets still to close
    std::string scratch;
    for (;;) {
        // A value.
        const char c = Peek();
        bool complete = true;
        if (c == '{' || c == '[') {
            ++p_;
            // An empty container is complete at once and is not pushed.
            if (!TryConsume(c == '{' ? '}' : ']')) {
                open.push_back(c);
                complete = false;
                if (c == '{') {
                    ReadStringView(scratch);
                    Expect(':');
                }
            }
        } else {
            SkipScalar();
        }
        if (!complete) continue;
        // Then close what ends here, up to the next value.
        for (;;) {
            // Tested before looking for a comma, so one that follows the skipped value is left to
            // the caller.
            if (open.empty()) return;
            const char top = open.back();
            if (TryConsume(',')) {
                // Taking the name and colon here means the outer loop resumes at a value in
                // objects and arrays alike.
                if (top == '{') {
                    ReadStringView(scratch);
                    Expect(':');
                }
                break;
            }
            Expect(top == '{' ? '}' : ']');
            open.pop_back();
        }
    }
}

void TextReader::ExpectEnd() {
    // Only the first byte after white space is examined; whatever follows a NUL is ignored.
    SkipSpace();
    // A NUL ends the text, as for the document parser (C buffers arrive with one).
    if (p_ != end_ && *p_ != '\0') Fail("unexpected text after the value");
}

}  // namespace Velkor::json_form
