/*
 * Builds the message of a failed JSON read in steps: the throw helpers raise a bare reason, then
 * the enclosing readers catch the error, prepend their member name or index and rethrow it.
 */
#include "core/json/json_form_error.h"

namespace Velkor {

JsonFormError::JsonFormError(std::string reason) : reason_(std::move(reason)), message_(reason_) {}

void JsonFormError::Within(std::string_view member) {
    Prepend(std::string(member));
}

void JsonFormError::WithinIndex(std::size_t index) {
    Prepend("[" + std::to_string(index) + "]");
}

void JsonFormError::Prepend(std::string part) {
    // An index takes no dot before it: "x", then "position", "[2]" and "players" give
    // "players[2].position.x".
    if (!path_.empty() && path_.front() != '[') part += '.';
    path_ = part + path_;
    message_ = path_ + ": " + reason_;
}

JsonSyntaxError::JsonSyntaxError(std::size_t offset, std::string_view problem)
    : offset_(offset),
      message_("malformed JSON at byte " + std::to_string(offset) + ": " + std::string(problem)) {}

namespace json_form {

void ThrowWrongType(std::string_view expected, std::string_view got) {
    throw JsonFormError("expected " + std::string(expected) + ", got " + std::string(got));
}

void ThrowOutOfRange(std::string_view number) {
    throw JsonFormError("integer out of range or not whole: " + std::string(number));
}

void ThrowUnknownKey(std::string_view key) {
    throw JsonFormError("unknown key \"" + std::string(key) + "\"");
}

}  // namespace json_form
}  // namespace Velkor
