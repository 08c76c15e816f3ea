#pragma once

#include "engine/render/canvas.h"

#include <cstdint>
#include <vector>

namespace engine::ui {

// Appends the quads of `in` to `out` grouped by texture as far as that changes nothing on
// screen: a quad moves ahead only past quads it does not overlap, so whatever covered what
// still does.
void AppendBatched(const Canvas& in, Canvas& out);

// The same, keeping its working memory from one frame to the next.
class Batcher {
public:
    void Append(const Canvas& in, Canvas& out);

private:
    struct Box {
        glm::vec2 min, max;
    };
    std::vector<Box> boxes_;
    std::vector<int> layer_;
    std::vector<std::size_t> order_;
    std::vector<std::uint32_t> seen_;
    std::vector<std::vector<std::uint32_t>> grid_;
};

}  // namespace engine::ui
