#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace Velkor {

// ASCII lower case, as analytics names are written.
inline std::string ToLowerAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Characters (code points) in UTF-8 text; an ill-formed byte counts as one, as it would be shown.
std::size_t CountCharacters(std::string_view text);

}  // namespace Velkor
