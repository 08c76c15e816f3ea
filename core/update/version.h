#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace Velkor {

// A dotted application version of two to four parts: major.minor[.build[.revision]].
// Parts are compared from the left and a missing part is lower than any present one,
// so 1.2 < 1.2.0 < 1.2.0.0.
class Version {
public:
    Version() = default;
    Version(int major, int minor, int build = -1, int revision = -1) : parts_{major, minor, build, revision} {}

    // None for anything but 2-4 dot-separated decimal numbers (no signs, spaces or empty parts).
    static std::optional<Version> Parse(std::string_view text);

    int Major() const { return parts_[0]; }
    int Minor() const { return parts_[1]; }
    int Build() const { return parts_[2]; }     // -1 when absent
    int Revision() const { return parts_[3]; }  // -1 when absent

    std::string ToString() const;

    std::strong_ordering operator<=>(const Version& other) const {
        for (std::size_t i = 0; i < parts_.size(); ++i)
            if (const auto order = parts_[i] <=> other.parts_[i]; order != 0) return order;
        return std::strong_ordering::equal;
    }
    bool operator==(const Version&) const = default;

private:
    std::array<int, 4> parts_{0, 0, -1, -1};
};

}  // namespace Velkor
