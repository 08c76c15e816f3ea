/*
 * Writes floating-point numbers as short text and reads them back, using fmt and strtod behind
 * interfaces shaped like to_chars and from_chars. Writing takes fmt's shortest digits apart,
 * builds a fixed and a scientific form from them, and keeps the shorter.
 */
#include "core/json/float_chars.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Velkor {
namespace {

// fmt's shortest digits, laid out as to_chars lays them out. A whole number written in full shows
// its exact digits, as printf's %f does, not the shortest ones padded with zeros: `exact`.
char* Layout(char* first, char* last, const std::string& shortest, const std::string& exact) {
    std::string text = shortest;
    std::string sign;
    if (!text.empty() && text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    std::string out;
    if (text.find_first_not_of("0123456789.e+-") != std::string::npos) {
        out = sign + text;  // inf, nan
    } else {
        const auto e = text.find('e');
        int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
        std::string mantissa = text.substr(0, e);
        const auto point = mantissa.find('.');
        int integerDigits = int(point == std::string::npos ? mantissa.size() : point);
        mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
        // The digits d1 d2 ... with value 0.d1d2... * 10^(integerDigits + exponent).
        const auto nonZero = mantissa.find_first_not_of('0');
        // Zero has no leading digit to scale, so it is written directly; its sign stays, giving
        // "-0" for negative zero.
        if (nonZero == std::string::npos) {
            out = sign + "0";
        } else {
            // Each leading zero dropped moves the point one place: "0.00123" has one integer digit
            // and three leading zeros, so the count becomes -2 and the scientific exponent -3.
            integerDigits -= int(nonZero);
            mantissa.erase(0, nonZero);
            mantissa.erase(mantissa.find_last_not_of('0') + 1);
            const int scientificExponent = integerDigits + exponent - 1;
            std::string scientific = mantissa.substr(0, 1);
            if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
            scientific += fmt::format("e{}{:02}", scientificExponent < 0 ? '-' : '+', std::abs(scientificExponent));
            std::string fixed;
            const int n = int(mantissa.size());
            if (scientificExponent >= 0) {
                // No digits remain after the point, so the number is whole. The minus is cut from
                // the exact text because the sign is added again below.
                if (n <= scientificExponent + 1)
                    fixed = exact[0] == '-' ? exact.substr(1) : exact;
                else
                    fixed = mantissa.substr(0, std::size_t(scientificExponent + 1)) + "." + mantissa.substr(std::size_t(scientificExponent + 1));
            } else {
                fixed = "0." + std::string(std::size_t(-scientificExponent - 1), '0') + mantissa;
            }
            // A tie goes to the fixed form: 10000 stays as it is against "1e+04", while 100000
            // becomes "1e+05".
            out = sign + (fixed.size() <= scientific.size() ? fixed : scientific);
        }
    }
    // Text longer than the buffer is cut at its end. No terminator is written, so callers must use
    // the returned end pointer.
    const std::size_t count = std::min(out.size(), std::size_t(last - first));
    return std::copy_n(out.data(), count, first);
}

}  // namespace

char* ShortestCharsByFmt(char* first, char* last, double value) {
    return Layout(first, last, fmt::format("{}", value), fmt::format("{:.0f}", value));
}
char* ShortestCharsByFmt(char* first, char* last, float value) {
    return Layout(first, last, fmt::format("{}", value), fmt::format("{:.0f}", value));
}

std::from_chars_result ReadDoubleByStrtod(const char* first, const char* last, double& value) {
    // strtod needs a terminated string, which the range need not be; the stop position is carried
    // back as an offset.
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // ERANGE can also accompany a tiny but nonzero result, which is accepted. On either error the
    // caller's value is left untouched.
    if (errno == ERANGE && (std::isinf(read) || read == 0.0)) return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}

}  // namespace Velkor
