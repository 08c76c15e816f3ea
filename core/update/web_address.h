#pragma once

#include <string>

namespace Velkor {

// Whether `url` is an http or https address: the only ones a web client fetches.
bool IsWebAddress(const std::string& url);

}  // namespace Velkor
