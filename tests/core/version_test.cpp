/*
 * Checks the parsing and the ordering of dotted version numbers. Parsing accepts two to four
 * purely decimal parts and keeps their count, and the ordering builds on that count by ranking a
 * missing part below a zero.
 */
#include "core/update/version.h"

#include <gtest/gtest.h>

namespace Velkor {
namespace {

TEST(VersionTest, ParsesTwoToFourDecimalParts) {
    struct Case {
        const char* text;
        bool valid;
        const char* canonical;
    };
    // Signs, spaces, letters and empty parts are all refused, as is a part too large for a 32-bit
    // integer such as 99999999999. Leading zeros are accepted but not kept, so "01.2" prints as
    // "1.2".
    const Case cases[] = {
        {"1.2", true, "1.2"},
        {"1.2.0", true, "1.2.0"},
        {"10.20.30.40", true, "10.20.30.40"},
        {"0.1.0", true, "0.1.0"},
        {"01.2", true, "1.2"},
        {"1", false, ""},
        {"1.2.3.4.5", false, ""},
        {"", false, ""},
        {"1..2", false, ""},
        {"1.2.", false, ""},
        {".1.2", false, ""},
        {"-1.2", false, ""},
        {"1.-2", false, ""},
        {"+1.2", false, ""},
        {" 1.2", false, ""},
        {"1.2 ", false, ""},
        {"1.2a", false, ""},
        {"v1.2", false, ""},
        {"99999999999.1", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = Version::Parse(c.text);
        ASSERT_EQ(v.has_value(), c.valid);
        if (v) {
            EXPECT_EQ(v->ToString(), c.canonical);
        }
    }
}

TEST(VersionTest, ComparesPartByPartWithMissingPartsLowest) {
    struct Case {
        const char* older;
        const char* newer;
    };
    // Parts compare as numbers, not as text: 1.9 is older than 1.10, although "9" sorts after "1".
    const Case cases[] = {
        {"1.2", "1.2.0"},
        {"1.2.0", "1.2.0.0"},
        {"1.2.9", "1.3"},
        {"1.9", "1.10"},
        {"0.1.0", "1.2.0"},
        {"1.4.0", "2.0"},
        {"1.2.0", "1.2.1"},
        {"1.2.3.4", "1.2.3.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.older) + " < " + c.newer);
        const auto a = *Version::Parse(c.older);
        const auto b = *Version::Parse(c.newer);
        // Both directions and the inequality are checked, so that 1.2 and 1.2.0 cannot pass as
        // equal.
        EXPECT_LT(a, b);
        EXPECT_GT(b, a);
        EXPECT_NE(a, b);
    }
    EXPECT_EQ(*Version::Parse("1.4.0"), *Version::Parse("1.4.0"));
    EXPECT_EQ(*Version::Parse("01.4"), *Version::Parse("1.4"));
}

}  // namespace
}  // namespace Velkor
