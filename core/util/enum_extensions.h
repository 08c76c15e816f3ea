#pragma once

#include "engine/util/enum_names.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace Velkor {

// Thrown by GetEnumValueFromString for a name the enumeration does not have.
class UnknownEnumNameError : public std::invalid_argument {
public:
    explicit UnknownEnumNameError(std::string_view name)
        : std::invalid_argument("[EnumExtensions:GetEnumValueFromString] unknown name \"" + std::string(name) + "\"."),
          name_(name) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// The enumerator with exactly this name (case-sensitive). Callers reading arbitrary text catch
// UnknownEnumNameError and keep their default.
template <engine::NamedEnum E>
E GetEnumValueFromString(std::string_view name) {
    if (auto value = engine::TryParseEnum<E>(name)) return *value;
    throw UnknownEnumNameError(name);
}

}  // namespace Velkor
