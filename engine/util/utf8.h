#pragma once

#include <string>
#include <string_view>

namespace engine {

// Length of the well-formed UTF-8 sequence starting at `i` (1 for ASCII), or 0 when the bytes
// there are not one: a stray continuation, an overlong form, a surrogate, past U+10FFFF, cut short.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);
// The code point of the well-formed sequence of `length` bytes at `i` (as Utf8SequenceLength gave it).
char32_t Utf8CodePointAt(std::string_view text, std::size_t i, std::size_t length);
// Code points of UTF-8 text; each ill-formed byte reads as U+FFFD and decoding goes on after it.
std::u32string DecodeUtf8(std::string_view text);
// How many code points `text` holds, by the same rules (an ill-formed byte counts as one, as it
// would be shown).
std::size_t CountUtf8(std::string_view text);

}  // namespace engine
