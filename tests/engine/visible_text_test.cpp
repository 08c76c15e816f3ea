#include "engine/util/visible_text.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* why;
    std::string text;
    std::string withoutControls;
    std::string escaped;
};

const Case kCases[] = {
    {"plain", "Ace", "Ace", "Ace"},
    {"letters of other scripts", "Zoë 한국 \xF0\x9F\x9A\x80", "Zoë 한국 \xF0\x9F\x9A\x80", "Zoë 한국 \xF0\x9F\x9A\x80"},
    {"NUL", std::string("A\0B", 3), "AB", "A\\x00B"},
    {"a new line forging a log line", "x\n[Server:Connection] 1", "x[Server:Connection] 1", "x\\n[Server:Connection] 1"},
    {"carriage return, tab, BEL, ESC, DEL", "a\r\t\a\x1b\x7f", "a", "a\\r\\t\\x07\\x1B\\x7F"},
    {"a C1 control",
     "a\xC2\x85"
     "z",
     "az", "a\\u{0085}z"},
    {"right-to-left override",
     "gpj.\xE2\x80\xAE"
     "exe",
     "gpj.exe", "gpj.\\u{202E}exe"},
    {"isolates and marks",
     "\xE2\x81\xA6"
     "x\xE2\x81\xA9\xE2\x80\x8E\xE2\x80\x8F",
     "x", "\\u{2066}x\\u{2069}\\u{200E}\\u{200F}"},
    {"zero-width space and byte order mark", "a\xE2\x80\x8B\xEF\xBB\xBF", "a", "a\\u{200B}\\u{FEFF}"},
    {"line separator",
     "a\xE2\x80\xA8"
     "z",
     "az", "a\\u{2028}z"},
    {"the joiners of an emoji stay", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
     "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"},
    {"ill-formed bytes", "a\xFF\xC3", "a", "a\\xFF\\xC3"},
    {"a backslash can't pass for an escape", "\\n", "\\n", "\\\\n"},
};

TEST(VisibleTextTest, ControlsAreRemovedFromNamesAndEscapedInLogs) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(engine::WithoutInvisibleControls(c.text), c.withoutControls);
        EXPECT_EQ(engine::EscapeControls(c.text), c.escaped);
    }
}

}  // namespace
