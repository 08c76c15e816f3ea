#pragma once

#include <string>
#include <string_view>

namespace engine {

// Code points of UTF-8 text; a malformed sequence reads as U+FFFD and decoding goes on after it.
std::u32string DecodeUtf8(std::string_view text);
// How many code points `text` holds, by the same rules.
std::size_t CountUtf8(std::string_view text);

}  // namespace engine
