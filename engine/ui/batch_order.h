#pragma once

#include "engine/render/canvas.h"

namespace engine::ui {

// Appends the quads of `in` to `out` grouped by texture as far as that changes nothing on
// screen: a quad moves ahead only past quads it does not overlap, so whatever covered what
// still does.
void AppendBatched(const Canvas& in, Canvas& out);

}  // namespace engine::ui
