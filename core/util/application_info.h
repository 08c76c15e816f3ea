#pragma once

namespace Velkor {

// The product name and version this build was made as (the CMake project's name and version).
const char* ApplicationProductName();
const char* ApplicationVersion();

}  // namespace Velkor
