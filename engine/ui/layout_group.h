#pragma once

#include "engine/ui/widget.h"

namespace engine::ui {

// Children one after another along an axis at their preferred sizes, with spacing and padding;
// across the axis they fill the group (or keep their size, placed by `alignment`).
class LayoutGroup : public Widget {
public:
    enum class Axis : std::uint8_t {
        Horizontal,
        Vertical
    };
    explicit LayoutGroup(std::string name = {}, Axis axis = Axis::Vertical) : Widget(std::move(name)), axis(axis) {}

    Axis axis;
    float spacing = 16.0f;
    Insets padding;
    bool fillAcross = true;
    glm::vec2 alignment{0.0f};  // of the run inside the group (0 start, 0.5 centre, 1 end), per axis

    glm::vec2 PreferredSize() const override;

protected:
    void ArrangeChildren() override;
};

// Children in cells of one size, row by row from the top-left.
class GridLayout : public Widget {
public:
    explicit GridLayout(std::string name = {}) : Widget(std::move(name)) {}

    glm::vec2 cellSize{160.0f};
    glm::vec2 spacing{16.0f};
    Insets padding;
    int columns = 0;  // 0: as many as fit the width

    int ColumnCount() const;
    glm::vec2 PreferredSize() const override;

protected:
    void ArrangeChildren() override;
};

}  // namespace engine::ui
