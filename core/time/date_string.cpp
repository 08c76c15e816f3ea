/*
 * Writes and reads the stored date text, whose seven fraction digits stand for one 100-nanosecond
 * tick each. Writing prints the date's own wall-clock fields and adds a suffix for its kind.
 * Reading goes through the text once, checks the ranges before building any ticks, and lets the
 * suffix decide the kind of the result.
 */
#include "core/time/date_string.h"

#include <fmt/format.h>

#include <cstdlib>

namespace Velkor {
namespace {

constexpr int kFractionDigits = 7;

// A strict left-to-right reader over the date text.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Takes exactly `digits` digits, with no sign or space. On failure neither the position nor
    // `out` changes.
    bool Number(int digits, int& out) {
        if (pos_ + static_cast<std::size_t>(digits) > text_.size()) return false;
        int value = 0;
        for (int i = 0; i < digits; ++i) {
            const char c = text_[pos_ + static_cast<std::size_t>(i)];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        pos_ += static_cast<std::size_t>(digits);
        out = value;
        return true;
    }
    // Moves on only when the character matches, so the parser can probe for an optional part and
    // continue if it is absent.
    bool Literal(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    bool IsDigit() const { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; }
    bool AtEnd() const { return pos_ == text_.size(); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string ToISOString(const DateTime& date) {
    // The remainder is below 10,000,000 and so fits seven digits; the zero padding matters, as 50
    // ms is 500,000 ticks and must read "0500000".
    const auto fraction = date.Ticks() % TimeSpan::TicksPerSecond;
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}", date.Year(), date.Month(), date.Day(),
                                   date.Hour(), date.Minute(), date.Second(), fraction);
    if (date.kind() == DateTime::Kind::Utc) {
        text += 'Z';
    } else {
        const std::int64_t minutes = date.UtcOffset().Ticks() / TimeSpan::TicksPerMinute;
        // The sign is written apart from the hours because an offset of -30 minutes has 0 hours
        // and would lose it; this gives "-00:30".
        text += fmt::format("{}{:02}:{:02}", minutes < 0 ? '-' : '+', std::abs(minutes) / 60, std::abs(minutes) % 60);
    }
    return text;
}

std::optional<DateTime> ISOStringToDateTime(std::string_view text) {
    Reader r(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!(r.Number(4, year) && r.Literal('-') && r.Number(2, month) && r.Literal('-') && r.Number(2, day) &&
          r.Literal('T') && r.Number(2, hour) && r.Literal(':') && r.Number(2, minute) && r.Literal(':') &&
          r.Number(2, second)))
        return std::nullopt;
    // Must come before the DateTime constructor below, which does not check its fields.
    if (!DateTime::IsValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59) return std::nullopt;

    std::int64_t fraction = 0;
    if (r.Literal('.')) {
        int digits = 0;
        for (int d = 0; digits < kFractionDigits && r.IsDigit(); ++digits) {
            r.Number(1, d);
            fraction = fraction * 10 + d;
        }
        // A point without digits is refused, and so is an eighth digit.
        if (digits == 0 || r.IsDigit()) return std::nullopt;
        // Scales a short fraction up to ticks: ".25" reads as 25, and five more zeros make
        // 2,500,000, a quarter of a second.
        for (; digits < kFractionDigits; ++digits) fraction *= 10;
    }
    // Only the ticks of this temporary are used; its default UTC kind is dropped.
    const std::int64_t wall = DateTime(year, month, day, hour, minute, second).Ticks() + fraction;

    if (r.Literal('Z')) {
        if (!r.AtEnd()) return std::nullopt;
        return DateTime(wall, DateTime::Kind::Utc);
    }
    if (r.AtEnd()) return DateTime(wall, DateTime::Kind::Local);

    const bool plus = r.Literal('+');
    if (!plus && !r.Literal('-')) return std::nullopt;
    int offsetHours = 0, offsetMinutes = 0;
    if (!(r.Number(2, offsetHours) && r.Literal(':') && r.Number(2, offsetMinutes) && r.AtEnd())) return std::nullopt;
    if (offsetHours > 14 || offsetMinutes > 59) return std::nullopt;
    const std::int64_t offset = (plus ? 1 : -1) * TimeSpan(0, offsetHours, offsetMinutes, 0).Ticks();
    // The offset is local minus UTC, so it is subtracted: 12:00 at "+02:00" is 10:00 UTC.
    const std::int64_t utc = wall - offset;
    // Near the ends of the calendar the offset can push the moment out of range:
    // 0001-01-01T00:00:00+01:00 lies an hour before tick 0.
    if (utc < 0 || utc > DateTime::MaxTicks) return std::nullopt;
    // The instant is kept but expressed in the device's zone, so the offset in the text is not
    // preserved.
    return DateTime(utc, DateTime::Kind::Utc).ToLocalTime();
}

}  // namespace Velkor
