/*
 * Turns the source text of an enumerator list into parallel arrays of names and values, where
 * index i in both describes one entry. Parse numbers entries by the rules C++ uses for the enum
 * itself, so both come out equal. The lookups are linear scans over those arrays.
 */
#include "engine/util/enum_names.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

EnumTable EnumTable::Parse(std::string_view list) {
    EnumTable table;
    int next = 0;
    while (!list.empty()) {
        const auto comma = list.find(',');
        std::string_view item = Trim(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        if (item.empty()) continue;
        // An entry without a literal takes one more than the entry before it: "None = -1, Blue =
        // 0, Red" gives -1, 0, 1.
        int value = next;
        if (const auto eq = item.find('='); eq != std::string_view::npos) {
            std::string_view literal = Trim(item.substr(eq + 1));
            item = Trim(item.substr(0, eq));
            auto [ptr, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
            // from_chars stops at the first character it cannot use; without the end check "0x10"
            // would pass as 0.
            if (ec != std::errc() || ptr != literal.data() + literal.size())
                throw std::logic_error("enumerator values must be integer literals: " + std::string(literal));
        }
        table.names.emplace_back(item);
        table.values.push_back(value);
        next = value + 1;
    }
    return table;
}

std::optional<int> EnumTable::ValueOf(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return values[i];
    return std::nullopt;
}

const std::string* EnumTable::NameOf(int value) const {
    // When values repeat, the name declared first wins.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == value) return &names[i];
    return nullptr;
}

}  // namespace engine
