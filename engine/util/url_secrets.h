#pragma once

#include <string>
#include <string_view>

namespace engine {

// The URL as a log line may show it: a password in its user part (user:password@host) is left out.
std::string WithoutPassword(std::string_view url);

}  // namespace engine
