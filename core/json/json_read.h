#pragma once

// Reading the JSON form, from a document or straight from text. Both follow the same rules (see
// json_form.h) and raise the same JsonFormError for a wrong-typed member; the text reader also
// raises JsonSyntaxError for text that is not JSON.

#include "core/json/json_form_error.h"
#include "core/json/json_record.h"
#include "engine/util/enum_names.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace Velkor::json_form {

// A JSON number as either reader sees it.
struct NumberValue {
    bool whole = false;  // an integer literal that fits: the value is +-magnitude
    bool negative = false;
    std::uint64_t magnitude = 0;
    double value = 0;       // when not whole
    std::string_view text;  // for error messages

    double AsDouble() const {
        if (!whole) return value;
        const auto d = static_cast<double>(magnitude);
        return negative ? 0.0 - d : d;  // "-0" is the integer 0, as the document parser reads it
    }
};

// False when `n` is not a whole number within I's range.
template <class I>
bool ToInteger(const NumberValue& n, I& out) {
    using Limits = std::numeric_limits<I>;
    if (n.whole) {
        if (n.negative) {
            const std::uint64_t limit =
                std::is_signed_v<I> ? std::uint64_t(0) - static_cast<std::uint64_t>(Limits::min()) : 0;
            if (n.magnitude > limit) return false;
            out = static_cast<I>(std::uint64_t(0) - n.magnitude);
            return true;
        }
        if (n.magnitude > static_cast<std::uint64_t>(Limits::max())) return false;
        out = static_cast<I>(n.magnitude);
        return true;
    }
    // Some stores hand integers back as 3.0; accept those, refuse fractions.
    if (!(std::trunc(n.value) == n.value && n.value >= static_cast<double>(Limits::min()) &&
          n.value < static_cast<double>(Limits::max()) + 1.0))
        return false;
    out = static_cast<I>(n.value);
    return true;
}

// A record whose values have a range beyond their type's declares
//   void VelkorRecordCheck(json_form::Tag<T>, const T&);
// beside it, raising JsonFormError for a value out of range; it runs once the record is read.
template <class T>
void CheckRead(const T& value) {
    if constexpr (requires { VelkorRecordCheck(Tag<T>{}, value); }) VelkorRecordCheck(Tag<T>{}, value);
}

// ---- From a document ----------------------------------------------------------------------
// J is `const nlohmann::json` or `nlohmann::json`; from the latter, strings are moved out.

NumberValue NumberOf(const nlohmann::json& j);

template <class J, class T>
void Read(J& j, T& value);

template <class J, class T>
void ReadMember(J& object, std::string_view name, T& value) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    try {
        Read(*it, value);
    } catch (JsonFormError& e) {
        e.Within(name);
        throw;
    }
}

template <class J, class T>
void Read(J& j, T& value) {
    if constexpr (Record<T>) {
        if (!j.is_object()) ThrowWrongType("an object", j.type_name());
        std::apply([&](const auto&... field) { (ReadMember(j, field.name(), value.*(field.member)), ...); },
                   kFields<T>);
        CheckRead(value);
    } else if constexpr (std::same_as<T, bool>) {
        if (!j.is_boolean()) ThrowWrongType("true or false", j.type_name());
        value = j.template get<bool>();
    } else if constexpr (engine::NamedEnum<T> || std::is_integral_v<T>) {
        using I =
            typename std::conditional_t<engine::NamedEnum<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        if (!j.is_number()) ThrowWrongType("an integer", j.type_name());
        I v{};
        if (!ToInteger(NumberOf(j), v)) ThrowOutOfRange(j.dump());
        value = static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        // The writer turns non-finite numbers into null, so null reads back as NaN.
        if (j.is_number())
            value = static_cast<T>(j.template get<double>());
        else if (j.is_null())
            value = std::numeric_limits<T>::quiet_NaN();
        else
            ThrowWrongType("a number", j.type_name());
    } else if constexpr (std::same_as<T, std::string>) {
        if (!j.is_string()) ThrowWrongType("a string", j.type_name());
        if constexpr (std::is_const_v<J>)
            value = j.template get_ref<const std::string&>();
        else
            value = std::move(j.template get_ref<std::string&>());
    } else if constexpr (std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3>) {
        // Replaced as a whole: an absent component is zero.
        if (!j.is_object()) ThrowWrongType("a vector object", j.type_name());
        T v(0.0f);
        ReadMember(j, "x", v.x);
        ReadMember(j, "y", v.y);
        if constexpr (std::same_as<T, glm::vec3>) ReadMember(j, "z", v.z);
        value = v;
    } else if constexpr (IsSharedPtr<T>::value) {
        if (j.is_null()) {
            value.reset();
            return;
        }
        if (!value) value = std::make_shared<typename T::element_type>();
        Read(j, *value);
    } else if constexpr (IsVector<T>::value) {
        // A list or dictionary can't hold null; a null one reads as empty.
        if (j.is_null()) {
            value.clear();
            return;
        }
        if (!j.is_array()) ThrowWrongType("an array", j.type_name());
        value.reserve(value.size() + j.size());
        std::size_t index = 0;
        for (auto& element : j) {
            try {
                if constexpr (std::same_as<typename T::value_type, bool>) {
                    bool b = false;
                    Read(element, b);
                    value.push_back(b);
                } else {
                    Read(element, value.emplace_back());
                }
            } catch (JsonFormError& e) {
                e.WithinIndex(index);
                throw;
            }
            ++index;
        }
    } else if constexpr (IsMap<T>::value) {
        using Key = typename T::key_type;
        if (j.is_null()) {
            value.clear();
            return;
        }
        if (!j.is_object()) ThrowWrongType("an object", j.type_name());
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& name = it.key();
            try {
                if constexpr (engine::NamedEnum<Key>) {
                    const auto key = engine::TryParseEnum<Key>(name);
                    if (!key) ThrowUnknownKey(name);
                    Read(it.value(), value[*key]);
                } else {
                    static_assert(std::same_as<Key, std::string>,
                                  "dictionary keys are strings or enumerations");
                    Read(it.value(), value[name]);
                }
            } catch (JsonFormError& e) {
                e.Within(name);
                throw;
            }
        }
    } else {
        static_assert(kUnsupported<T>, "type has no JSON form: declare it with VELKOR_RECORD");
    }
}

// ---- From text ----------------------------------------------------------------------------

// Scans JSON text in place, accepting exactly what nlohmann::json::parse accepts. One difference
// in reading: a member named twice is read twice, in order, where a parsed document keeps the last.
class TextReader {
public:
    explicit TextReader(std::string_view text);

    // The next byte after white space; 0 at the end.
    char Peek();
    // The JSON type name of the value ahead ("object", "number", ...), for error messages.
    const char* KindAhead();
    bool TryConsume(char c);
    void Expect(char c);
    // Consumes `bracket` or raises JsonFormError when another kind of value is ahead.
    void Open(char bracket, const char* expected);

    bool TryNull();
    bool ReadBool();
    NumberValue ReadNumber();
    // Without escapes, a view into the text; otherwise decoded into `scratch`, viewed.
    std::string_view ReadStringView(std::string& scratch);
    void ReadString(std::string& out);
    // Skips one value of any kind, checking it, without recursing.
    void SkipValue();
    void ExpectEnd();

    [[noreturn]] void Fail(std::string_view problem) const;

private:
    void SkipSpace();
    void ExpectLiteral(std::string_view literal);
    void SkipScalar();
    char32_t ReadHex4();

    const char* begin_;
    const char* p_;
    const char* end_;
};

inline bool IsNumberStart(char c) {
    return c == '-' || (c >= '0' && c <= '9');
}

template <class T>
void ReadText(TextReader& r, T& value);

template <class T>
void ReadTextMember(TextReader& r, std::string_view name, T& value) {
    try {
        ReadText(r, value);
    } catch (JsonFormError& e) {
        e.Within(name);
        throw;
    }
}

template <class T>
void ReadText(TextReader& r, T& value) {
    if constexpr (Record<T>) {
        r.Open('{', "an object");
        if (r.TryConsume('}')) return;
        std::string scratch;
        do {
            if (r.Peek() != '"') r.Fail("expected a member name");
            const std::string_view key = r.ReadStringView(scratch);
            r.Expect(':');
            const bool known = std::apply(
                [&](const auto&... field) {
                    return ((key == field.name() &&
                             (ReadTextMember(r, field.name(), value.*(field.member)), true)) ||
                            ...);
                },
                kFields<T>);
            if (!known) r.SkipValue();
        } while (r.TryConsume(','));
        r.Expect('}');
        CheckRead(value);
    } else if constexpr (std::same_as<T, bool>) {
        const char c = r.Peek();
        if (c != 't' && c != 'f') ThrowWrongType("true or false", r.KindAhead());
        value = r.ReadBool();
    } else if constexpr (engine::NamedEnum<T> || std::is_integral_v<T>) {
        using I =
            typename std::conditional_t<engine::NamedEnum<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        if (!IsNumberStart(r.Peek())) ThrowWrongType("an integer", r.KindAhead());
        const NumberValue n = r.ReadNumber();
        I v{};
        if (!ToInteger(n, v)) ThrowOutOfRange(n.text);
        value = static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (IsNumberStart(r.Peek()))
            value = static_cast<T>(r.ReadNumber().AsDouble());
        else if (r.TryNull())
            value = std::numeric_limits<T>::quiet_NaN();
        else
            ThrowWrongType("a number", r.KindAhead());
    } else if constexpr (std::same_as<T, std::string>) {
        if (r.Peek() != '"') ThrowWrongType("a string", r.KindAhead());
        r.ReadString(value);
    } else if constexpr (std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3>) {
        r.Open('{', "a vector object");
        T v(0.0f);
        if (!r.TryConsume('}')) {
            std::string scratch;
            do {
                if (r.Peek() != '"') r.Fail("expected a member name");
                const std::string_view key = r.ReadStringView(scratch);
                r.Expect(':');
                float* component = key == "x" ? &v.x : key == "y" ? &v.y
                                                                  : nullptr;
                if constexpr (std::same_as<T, glm::vec3>)
                    if (key == "z") component = &v.z;
                if (component)
                    ReadTextMember(r, key, *component);
                else
                    r.SkipValue();
            } while (r.TryConsume(','));
            r.Expect('}');
        }
        value = v;
    } else if constexpr (IsSharedPtr<T>::value) {
        if (r.TryNull()) {
            value.reset();
            return;
        }
        if (!value) value = std::make_shared<typename T::element_type>();
        ReadText(r, *value);
    } else if constexpr (IsVector<T>::value) {
        if (r.TryNull()) {
            value.clear();
            return;
        }
        r.Open('[', "an array");
        if (r.TryConsume(']')) return;
        std::size_t index = 0;
        do {
            try {
                if constexpr (std::same_as<typename T::value_type, bool>) {
                    bool b = false;
                    ReadText(r, b);
                    value.push_back(b);
                } else {
                    ReadText(r, value.emplace_back());
                }
            } catch (JsonFormError& e) {
                e.WithinIndex(index);
                throw;
            }
            ++index;
        } while (r.TryConsume(','));
        r.Expect(']');
    } else if constexpr (IsMap<T>::value) {
        using Key = typename T::key_type;
        if (r.TryNull()) {
            value.clear();
            return;
        }
        r.Open('{', "an object");
        if (r.TryConsume('}')) return;
        std::string scratch;
        do {
            if (r.Peek() != '"') r.Fail("expected a member name");
            const std::string_view name = r.ReadStringView(scratch);
            r.Expect(':');
            try {
                if constexpr (engine::NamedEnum<Key>) {
                    const auto key = engine::TryParseEnum<Key>(name);
                    if (!key) ThrowUnknownKey(name);
                    ReadText(r, value[*key]);
                } else {
                    static_assert(std::same_as<Key, std::string>,
                                  "dictionary keys are strings or enumerations");
                    ReadText(r, value[std::string(name)]);
                }
            } catch (JsonFormError& e) {
                e.Within(name);
                throw;
            }
        } while (r.TryConsume(','));
        r.Expect('}');
    } else {
        static_assert(kUnsupported<T>, "type has no JSON form: declare it with VELKOR_RECORD");
    }
}

}  // namespace Velkor::json_form
