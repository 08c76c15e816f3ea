#pragma once

// The JSON form of every record the game stores or sends (match rooms, events, the profile).
//
//   struct Ball { float speed = 0; glm::vec3 position{0.0f}; std::vector<std::shared_ptr<Hit>> hits; };
//   VELKOR_RECORD(Ball, speed, position, hits)
//   struct Goal : Event { Team team = Team::None; };
//   VELKOR_RECORD_DERIVED(Goal, Event, team)        // Event's members are written first
//
// Field kinds: bool, integers, float, double, std::string, glm::vec2/vec3 ({"x","y"[,"z"]}),
// VELKOR_ENUM enumerations, records, std::shared_ptr to any of these (null <-> null),
// std::vector of them, std::map keyed by std::string or an enumeration.
//
// Writing emits every listed field in order; enumerations as their integer codes, except as
// dictionary keys, where they are written as their names. Non-finite numbers become null.
//
// Reading fills a record its constructor already built: absent members keep their defaults,
// unknown members are ignored, member order does not matter, nested records are read into the
// object already there (or a new one when the pointer is null), lists are appended to and
// dictionaries added to (an existing entry is read into), and a null list or dictionary reads as
// empty; vectors and plain values are replaced.
// A member of the wrong JSON type fails the whole read with JsonFormError; nothing is skipped.

#include "core/json/json_form_error.h"
#include "core/json/json_read.h"
#include "core/json/json_record.h"
#include "core/json/json_write.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace Velkor {

namespace json_form {
void LogParseFailure(std::string_view error);
}

// The JSON document of a record (or of any value the form supports).
template <class T>
nlohmann::json ToJson(const T& value) {
    return json_form::Build(value);
}

template <class T>
std::string ToJsonText(const T& value) {
    std::string out;
    json_form::Append(out, value);
    return out;
}

// Appends the JSON text of `value` to `out`; lets a caller reuse one buffer.
template <class T>
void AppendJsonText(std::string& out, const T& value) {
    json_form::Append(out, value);
}

// Reads a document into `value`. Throws JsonFormError on a wrong-typed member; `value` may then
// be partly filled.
template <class T>
void FromJson(const nlohmann::json& json, T& value) {
    json_form::Read(json, value);
}

// As above, moving strings out of a document the caller no longer needs.
template <class T>
void FromJson(nlohmann::json&& json, T& value) {
    json_form::Read(json, value);
}

// Reads JSON text into `value`, never throwing. False, with the reason in `error`, when the text
// is not JSON or a member has the wrong type; `value` may then be partly filled.
template <class T>
bool TryFromJsonText(std::string_view text, T& value, std::string* error = nullptr) {
    try {
        json_form::TextReader reader(text);
        json_form::ReadText(reader, value);
        reader.ExpectEnd();
        return true;
    } catch (const JsonFormError& e) {
        if (error) *error = e.what();
    } catch (const JsonSyntaxError& e) {
        if (error) *error = e.what();
    }
    return false;
}

// A fresh record read from JSON text; null, with the reason logged, when it does not read.
template <class T>
std::shared_ptr<T> ParseRecord(std::string_view text) {
    auto record = std::make_shared<T>();
    std::string error;
    if (TryFromJsonText(text, *record, &error)) return record;
    json_form::LogParseFailure(error);
    return nullptr;
}

}  // namespace Velkor
