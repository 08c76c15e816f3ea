#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Names and values of an enumeration declared with VELKOR_ENUM, in declaration order.
struct EnumTable {
    std::vector<std::string> names;
    std::vector<int> values;

    // Parses the enumerator list as written ("None = -1, Blue = 0, Red"): integer literals only.
    static EnumTable Parse(std::string_view list);
    std::optional<int> ValueOf(std::string_view name) const;
    const std::string* NameOf(int value) const;
};

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) {
    { VelkorEnumTable(e) } -> std::same_as<const EnumTable&>;
};

template <NamedEnum E>
const EnumTable& EnumTableOf() {
    return VelkorEnumTable(static_cast<E*>(nullptr));
}

// The enumerator's name; an undeclared value gives its number.
template <NamedEnum E>
std::string EnumToString(E value) {
    const auto* name = EnumTableOf<E>().NameOf(static_cast<int>(value));
    return name ? *name : std::to_string(static_cast<int>(value));
}

template <NamedEnum E>
std::optional<E> TryParseEnum(std::string_view name) {
    if (auto v = EnumTableOf<E>().ValueOf(name)) return static_cast<E>(*v);
    return std::nullopt;
}

template <NamedEnum E>
const std::vector<std::string>& EnumNames() {
    return EnumTableOf<E>().names;
}

}  // namespace engine

// The enumerators stay on the one line the macros give them.
// clang-format off
// Declares `enum class Name : int { ... }` together with its name table, at namespace scope.
#define VELKOR_ENUM(Name, ...)                                                  \
    enum class Name : int { __VA_ARGS__ };                                      \
    inline const ::engine::EnumTable& VelkorEnumTable(Name*) {                  \
        static const ::engine::EnumTable table = ::engine::EnumTable::Parse(#__VA_ARGS__); \
        return table;                                                           \
    }

// The same inside a class.
#define VELKOR_NESTED_ENUM(Name, ...)                                           \
    enum class Name : int { __VA_ARGS__ };                                      \
    friend const ::engine::EnumTable& VelkorEnumTable(Name*) {                  \
        static const ::engine::EnumTable table = ::engine::EnumTable::Parse(#__VA_ARGS__); \
        return table;                                                           \
    }
// clang-format on
