#pragma once

#include "engine/util/random.h"

namespace Velkor {

// The random stream of what is only shown (bolts, sparks, debris): each application's own, so a
// shown match draws from the match's stream exactly what a headless one does.
engine::RandomStream& ViewRandom();

}  // namespace Velkor
