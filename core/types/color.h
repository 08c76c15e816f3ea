#pragma once

#include "core/json/json_form.h"

namespace Velkor {

// An RGBA colour, components 0 to 1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
};
VELKOR_RECORD(Color, r, g, b, a)

}  // namespace Velkor
