/*
 * Turns a value into JSON by choosing a branch from its static type at compile time and recursing
 * into fields, elements and pointees. Append adds text to one growing string, while Build returns
 * a document node for each level. Records take their member names and order from kFields, and the
 * leaves go to the string and number functions declared here. The two templates handle the same
 * set of types, so a type or rule changed in one has to be changed in the other.
 */
#pragma once

// Writing the JSON form: straight to text (the fast path used for posting events and rooms) or
// to a document. Both give the same JSON.

#include "core/json/json_record.h"
#include "engine/util/enum_names.h"
#include "engine/util/utf8.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace Velkor::json_form {

void AppendString(std::string& out, std::string_view text);  // quoted, escaped, valid UTF-8
void AppendNumber(std::string& out, float value);            // shortest exact form; null if not finite
void AppendNumber(std::string& out, double value);
void AppendInteger(std::string& out, std::int64_t value);
void AppendUnsigned(std::string& out, std::uint64_t value);
std::string ValidUtf8(std::string_view text);  // ill-formed bytes become U+FFFD
double ShortestDouble(float value);            // the double that prints as the float's short form
using engine::Utf8SequenceLength;

template <class T>
void Append(std::string& out, const T& value);

// JSON keys must be strings, so an enum key is written by its name, although an enum value is
// written as its number. A key of another type has to convert to std::string_view.
template <class T>
void AppendKey(std::string& out, const T& key) {
    if constexpr (engine::NamedEnum<T>)
        AppendString(out, engine::EnumToString(key));
    else
        AppendString(out, key);
    out += ':';
}

template <class T>
void Append(std::string& out, const T& value) {
    // The order of the branches matters: bool also counts as an integral type, so it must be
    // caught before the integer branches or it would be written as 1 or 0.
    if constexpr (Record<T>) {
        out += '{';
        bool first = true;
        // The fold runs left to right, so fields come out in declaration order. Fields a and b
        // holding 1 and 2 give {"a":1,"b":2}: quotedKey already brings the quotes and colon, and
        // first drops the comma before a.
        std::apply(
            [&](const auto&... field) {
                ((out.append(first ? "" : ","), first = false, out.append(field.quotedKey),
                  Append(out, value.*(field.member))),
                 ...);
            },
            kFields<T>);
        out += '}';
    } else if constexpr (std::same_as<T, bool>) {
        out.append(value ? "true" : "false");
    } else if constexpr (engine::NamedEnum<T>) {
        AppendInteger(out, static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendNumber(out, value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        AppendInteger(out, value);
    } else if constexpr (std::is_integral_v<T>) {
        AppendUnsigned(out, value);
    } else if constexpr (std::same_as<T, std::string>) {
        AppendString(out, value);
    } else if constexpr (std::same_as<T, glm::vec2>) {
        out.append("{\"x\":"), AppendNumber(out, value.x);
        out.append(",\"y\":"), AppendNumber(out, value.y);
        out += '}';
    } else if constexpr (std::same_as<T, glm::vec3>) {
        out.append("{\"x\":"), AppendNumber(out, value.x);
        out.append(",\"y\":"), AppendNumber(out, value.y);
        out.append(",\"z\":"), AppendNumber(out, value.z);
        out += '}';
    } else if constexpr (IsSharedPtr<T>::value) {
        // The pointee is written in place with no sign that it was shared, so two pointers to one
        // object write it twice. Pointers must not lead back to an enclosing object, or the
        // recursion would not end.
        if (value)
            Append(out, *value);
        else
            out.append("null");
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ',';
            first = false;
            // Iterating std::vector<bool> yields proxy objects. The cast turns each into a real
            // bool so that Append deduces a supported type; for other element types it only binds
            // a reference.
            Append(out, static_cast<const typename T::value_type&>(element));
        }
        out += ']';
    } else if constexpr (IsMap<T>::value) {
        out += '{';
        bool first = true;
        // std::map iterates in key order, so equal maps give equal text.
        for (const auto& [key, element] : value) {
            if (!first) out += ',';
            first = false;
            AppendKey(out, key);
            Append(out, element);
        }
        out += '}';
    } else {
        // The condition depends on T, so it fails only when this branch is instantiated for an
        // unsupported type.
        static_assert(kUnsupported<T>, "type has no JSON form: declare it with VELKOR_RECORD");
    }
}

// Builds the document bottom up, each call returning a finished node that the caller moves into
// its own object or array. A default-constructed json is null, which stands for non-finite numbers
// and empty pointers as in Append.
template <class T>
nlohmann::json Build(const T& value) {
    using nlohmann::json;
    if constexpr (Record<T>) {
        json object(json::value_t::object);
        std::apply(
            [&](const auto&... field) { (object.emplace(field.name(), Build(value.*(field.member))), ...); },
            kFields<T>);
        return object;
    } else if constexpr (std::same_as<T, bool>) {
        return value;
    } else if constexpr (engine::NamedEnum<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::same_as<T, float>) {
        // Widened through the short decimal form, so 0.1f is dumped as 0.1, matching the text
        // path.
        return std::isfinite(value) ? json(ShortestDouble(value)) : json();
    } else if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(value) ? json(static_cast<double>(value)) : json();
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::same_as<T, std::string>) {
        // Repaired here because nlohmann's dump throws on ill-formed UTF-8 by default.
        return ValidUtf8(value);
    } else if constexpr (std::same_as<T, glm::vec2>) {
        // A braced list whose elements are all pairs starting with a string becomes an object, not
        // an array.
        return json{{"x", Build(value.x)}, {"y", Build(value.y)}};
    } else if constexpr (std::same_as<T, glm::vec3>) {
        return json{{"x", Build(value.x)}, {"y", Build(value.y)}, {"z", Build(value.z)}};
    } else if constexpr (IsSharedPtr<T>::value) {
        return value ? Build(*value) : json();
    } else if constexpr (IsVector<T>::value) {
        json array(json::value_t::array);
        // json has no reserve of its own, so the underlying array is reached directly.
        array.get_ref<json::array_t&>().reserve(value.size());
        for (const auto& element : value)
            array.push_back(Build(static_cast<const typename T::value_type&>(element)));
        return array;
    } else if constexpr (IsMap<T>::value) {
        json object(json::value_t::object);
        for (const auto& [key, element] : value) {
            // Follows the key rule of AppendKey: enum keys by name, others as repaired text.
            if constexpr (engine::NamedEnum<typename T::key_type>)
                object.emplace(engine::EnumToString(key), Build(element));
            else
                object.emplace(ValidUtf8(key), Build(element));
        }
        return object;
    } else {
        static_assert(kUnsupported<T>, "type has no JSON form: declare it with VELKOR_RECORD");
    }
}

}  // namespace Velkor::json_form
