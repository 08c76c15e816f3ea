#include "engine/render/canvas.h"

namespace engine {

int Canvas::BatchCount() const {
    int batches = 0;
    for (std::size_t i = 0; i < quads_.size(); ++i)
        if (i == 0 || !(quads_[i].texture == quads_[i - 1].texture)) ++batches;
    return batches;
}

}  // namespace engine
