#pragma once

#include <charconv>
#include <version>

namespace Velkor {

// The shortest text that reads back as `value`, as std::to_chars writes it (fixed or scientific,
// whichever is shorter, fixed on a tie), and reading such text back as std::from_chars does. The
// browser's C++ library has neither for floating point: there the same text is made with fmt, and
// read with strtod.
char* ShortestCharsByFmt(char* first, char* last, double value);
char* ShortestCharsByFmt(char* first, char* last, float value);
std::from_chars_result ReadDoubleByStrtod(const char* first, const char* last, double& value);

#if defined(__cpp_lib_to_chars)
inline char* ShortestChars(char* first, char* last, double value) { return std::to_chars(first, last, value).ptr; }
inline char* ShortestChars(char* first, char* last, float value) { return std::to_chars(first, last, value).ptr; }
inline std::from_chars_result ReadDouble(const char* first, const char* last, double& value) { return std::from_chars(first, last, value); }
#else
inline char* ShortestChars(char* first, char* last, double value) { return ShortestCharsByFmt(first, last, value); }
inline char* ShortestChars(char* first, char* last, float value) { return ShortestCharsByFmt(first, last, value); }
inline std::from_chars_result ReadDouble(const char* first, const char* last, double& value) { return ReadDoubleByStrtod(first, last, value); }
#endif

}  // namespace Velkor
