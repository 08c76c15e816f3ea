/*
 * Runs the fmt-based number writer and the strtod-based reader beside std::to_chars and
 * std::from_chars, and requires the same text, values, error codes and end positions.
 */
#include "core/json/float_chars.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

template <class T>
std::string Standard(T value) {
    // Without a format or precision, to_chars writes the shortest text that reads back to the same
    // value, and 64 characters are ample for that.
    std::array<char, 64> b{};
    return std::string(b.data(), std::to_chars(b.data(), b.data() + b.size(), value).ptr);
}

template <class T>
std::string ByFmt(T value) {
    std::array<char, 64> b{};
    return std::string(b.data(), Velkor::ShortestCharsByFmt(b.data(), b.data() + b.size(), value));
}

// The browser's writer gives the standard library's text, byte for byte: records written there
// read and compare the same as a desktop's.
TEST(FloatChars, TheBrowsersShortestTextIsTheStandardLibrarysForEdgesAndRandomBits) {
    const double edges[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 1e5, 1e6, 123456.0, 1e15, 1e16, 1e17, 1e21, 1e22, 1e-4, 1e-5,
                            1.5e-7, 12.34, 100.0, 1000000.0, 0.001, 9.999e22, 5e-324, std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(), std::numeric_limits<double>::lowest()};
    for (double d : edges) {
        EXPECT_EQ(ByFmt(d), Standard(d)) << d;
        EXPECT_EQ(ByFmt(float(d)), Standard(float(d))) << d;
    }
    // The fixed seed gives the same values on each run, so a failing index can be reproduced. Raw
    // bit patterns reach exponents that ordinary ranges would miss; infinities and NaNs among them
    // are skipped.
    std::mt19937_64 bits(7);
    for (int i = 0; i < 20000; ++i) {
        const double d = std::bit_cast<double>(bits());
        if (std::isfinite(d)) {
            ASSERT_EQ(ByFmt(d), Standard(d)) << i;
        }
        const float f = std::bit_cast<float>(std::uint32_t(bits()));
        if (std::isfinite(f)) {
            ASSERT_EQ(ByFmt(f), Standard(f)) << i;
        }
        // Values of the sizes a match writes: positions, speeds, seconds.
        const double game = std::round(std::ldexp(double(bits() % 2000000) - 1000000.0, -int(bits() % 20)) * 1e6) / 1e6;
        // game is a whole number within a million of zero, divided by a power of two up to 2^19
        // and rounded to six decimals: -999999 / 8 gives -124999.875.
        ASSERT_EQ(ByFmt(game), Standard(game)) << i;
    }
}

TEST(FloatChars, TheBrowsersReadingIsTheStandardLibrarys) {
    struct Case {
        const char* text;
        std::errc error;
    };
    for (const Case c : {Case{"0.1", std::errc()}, Case{"-2.5e-3", std::errc()}, Case{"1e400", std::errc::result_out_of_range},
                         Case{"1e-400", std::errc::result_out_of_range}, Case{"17", std::errc()}, Case{"x", std::errc::invalid_argument}}) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        double standard = -7, byStrtod = -7;
        const auto a = std::from_chars(text.data(), text.data() + text.size(), standard);
        const auto b = Velkor::ReadDoubleByStrtod(text.data(), text.data() + text.size(), byStrtod);
        EXPECT_EQ(b.ec, c.error);
        EXPECT_EQ(a.ec, b.ec);
        // Value and end position are compared just after a successful read; after an error the
        // code alone has to match. 1e400 is too large and 1e-400 too small for a double, and both
        // give result_out_of_range.
        if (c.error == std::errc()) {
            EXPECT_EQ(standard, byStrtod);
            EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data());
        }
    }
}

}  // namespace
