#pragma once

#include <string>
#include <string_view>

namespace engine {

// Characters that draw nothing yet change how the text around them reads: C0 and C1 controls, DEL,
// the bidirectional overrides, embeddings and isolates, the direction marks, zero-width spaces and
// the line and paragraph separators. The joiners (U+200C, U+200D) stay: scripts and emoji need them.
bool IsInvisibleControl(char32_t c);

// `text` without those characters and without ill-formed UTF-8 bytes: for names that other people
// see.
std::string WithoutInvisibleControls(std::string_view text);

// `text` on one line, for a log: those characters as \n, \t, \xNN or \u{XXXX}, an ill-formed byte
// as \xNN, and a backslash doubled so an escape can't be forged.
std::string EscapeControls(std::string_view text);

}  // namespace engine
