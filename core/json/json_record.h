#pragma once

// Declaring records for the JSON form (see json_form.h), and the traits the form dispatches on.

#include <concepts>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Velkor::json_form {

// One declared field: its JSON member name and where it lives in the record.
template <class C, class M>
struct Field {
    std::string_view quotedKey;  // "\"name\":", ready to append to text
    M C::*member;

    constexpr std::string_view name() const { return quotedKey.substr(1, quotedKey.size() - 3); }
};

template <class C, class M>
constexpr Field<C, M> MakeField(std::string_view quotedKey, M C::*member) {
    return {quotedKey, member};
}

// ADL tag: exact type only, so a derived struct never silently borrows its base's field list.
template <class T>
struct Tag {};

template <class T>
concept Record = requires {
    VelkorRecordFields(Tag<T>{});
};

template <Record T>
inline constexpr auto kFields = VelkorRecordFields(Tag<T>{});

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

}  // namespace Velkor::json_form

#define VELKOR_JSON_PARENS ()
// Enough rescans for records of up to 256 fields.
#define VELKOR_JSON_EXPAND(...) \
    VELKOR_JSON_EXPAND4(VELKOR_JSON_EXPAND4(VELKOR_JSON_EXPAND4(VELKOR_JSON_EXPAND4(__VA_ARGS__))))
#define VELKOR_JSON_EXPAND4(...) \
    VELKOR_JSON_EXPAND3(VELKOR_JSON_EXPAND3(VELKOR_JSON_EXPAND3(VELKOR_JSON_EXPAND3(__VA_ARGS__))))
#define VELKOR_JSON_EXPAND3(...) \
    VELKOR_JSON_EXPAND2(VELKOR_JSON_EXPAND2(VELKOR_JSON_EXPAND2(VELKOR_JSON_EXPAND2(__VA_ARGS__))))
#define VELKOR_JSON_EXPAND2(...) \
    VELKOR_JSON_EXPAND1(VELKOR_JSON_EXPAND1(VELKOR_JSON_EXPAND1(VELKOR_JSON_EXPAND1(__VA_ARGS__))))
#define VELKOR_JSON_EXPAND1(...) __VA_ARGS__
#define VELKOR_JSON_FIELDS(Type, ...) \
    __VA_OPT__(VELKOR_JSON_EXPAND(VELKOR_JSON_FIELDS_STEP(Type, __VA_ARGS__)))
#define VELKOR_JSON_FIELDS_STEP(Type, field, ...)                    \
    ::Velkor::json_form::MakeField("\"" #field "\":", &Type::field), \
        __VA_OPT__(VELKOR_JSON_FIELDS_AGAIN VELKOR_JSON_PARENS(Type, __VA_ARGS__))
#define VELKOR_JSON_FIELDS_AGAIN() VELKOR_JSON_FIELDS_STEP

// Declares the JSON fields of `Type`, in writing order. Place it after the struct, in its namespace.
#define VELKOR_RECORD(Type, ...)                                                         \
    [[maybe_unused]] constexpr auto VelkorRecordFields(::Velkor::json_form::Tag<Type>) { \
        return std::tuple{VELKOR_JSON_FIELDS(Type, __VA_ARGS__)};                        \
    }

// As VELKOR_RECORD for a record built on the record `Base`, whose fields come first.
#define VELKOR_RECORD_DERIVED(Type, Base, ...)                                           \
    static_assert(std::is_base_of_v<Base, Type>, #Type " must derive from " #Base);      \
    [[maybe_unused]] constexpr auto VelkorRecordFields(::Velkor::json_form::Tag<Type>) { \
        return std::tuple_cat(::Velkor::json_form::kFields<Base>,                        \
                              std::tuple{VELKOR_JSON_FIELDS(Type, __VA_ARGS__)});        \
    }
