#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace Velkor {

// Raised when a member holds the wrong kind of JSON value; names the member's path
// ("players[2].dynamic.position.x").
class JsonFormError : public std::exception {
public:
    explicit JsonFormError(std::string reason);

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

    // Called on the way out, innermost member first.
    void Within(std::string_view member);
    void WithinIndex(std::size_t index);

private:
    void Prepend(std::string part);

    std::string reason_;
    std::string path_;
    std::string message_;
};

// Raised by the text reader on text that is not JSON.
class JsonSyntaxError : public std::exception {
public:
    JsonSyntaxError(std::size_t offset, std::string_view problem);
    const char* what() const noexcept override { return message_.c_str(); }
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
    std::string message_;
};

namespace json_form {
[[noreturn]] void ThrowWrongType(std::string_view expected, std::string_view got);
[[noreturn]] void ThrowOutOfRange(std::string_view number);
[[noreturn]] void ThrowUnknownKey(std::string_view key);
}  // namespace json_form

}  // namespace Velkor
