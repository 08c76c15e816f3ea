/*
 * Places child widgets in a row, a column or a grid. PreferredSize works in unscaled units, and
 * ArrangeChildren multiplies by the pixel scale before handing each child its rectangle through
 * PlaceChild. Inactive children are skipped both in measuring and in placing, so the two agree and
 * a hidden child leaves no gap.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {
int ActiveCount(const Widget& w) {
    return static_cast<int>(std::count_if(w.children().begin(), w.children().end(), [](const auto& c) { return c->active; }));
}
}  // namespace

glm::vec2 LayoutGroup::PreferredSize() const {
    // `a` indexes the axis the children run along and `b` the one across it, so one body serves
    // rows and columns.
    const int a = axis == Axis::Horizontal ? 0 : 1, b = 1 - a;
    glm::vec2 size(0.0f);
    int n = 0;
    for (const auto& c : children()) {
        if (!c->active) continue;
        const glm::vec2 p = c->PreferredSize();
        size[a] += p[a];
        size[b] = std::max(size[b], p[b]);
        ++n;
    }
    // Gaps lie between children only; without the test an empty group would come out one spacing
    // too small.
    if (n > 1) size[a] += spacing * static_cast<float>(n - 1);
    return size + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void LayoutGroup::ArrangeChildren() {
    const int a = axis == Axis::Horizontal ? 0 : 1, b = 1 - a;
    const glm::vec2 s = pixelScale();
    const Rect r = computedRect();
    const Rect inner{r.min + glm::vec2(padding.left, padding.top) * s, r.max - glm::vec2(padding.right, padding.bottom) * s};
    // The length of the children with their gaps, in pixels and without the padding.
    const glm::vec2 run = (PreferredSize() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom)) * s;
    // Alignment shares out the spare room: 300 inside, a run of 200 and 0.5 start the pen 50 in. A
    // run that is too long makes the spare room negative, and at 0.5 it sticks out equally at both
    // ends.
    float pen = inner.min[a] + (inner.size()[a] - run[a]) * alignment[a];
    for (auto& c : children()) {
        if (!c->active) continue;
        const glm::vec2 p = c->PreferredSize() * s;
        Rect cell;
        cell.min[a] = pen;
        cell.max[a] = pen + p[a];
        if (fillAcross) {
            cell.min[b] = inner.min[b];
            cell.max[b] = inner.max[b];
        } else {
            cell.min[b] = inner.min[b] + (inner.size()[b] - p[b]) * alignment[b];
            cell.max[b] = cell.min[b] + p[b];
        }
        PlaceChild(*c, cell);
        pen += p[a] + spacing * s[a];
    }
}

int GridLayout::ColumnCount() const {
    if (columns > 0) return columns;
    // With no fixed count, the columns follow from the width already computed for this widget, so
    // PreferredSize depends on it too. The floor on the scale prevents a division by zero.
    const float width = computedRect().size().x / std::max(pixelScale().x, 1e-3f) - padding.left - padding.right;
    // The last column needs no gap after it, hence the extra spacing: width 320, cells of 100 and
    // gaps of 10 give 330 / 110 = 3. At least 1, because the callers divide by the result.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
}

glm::vec2 GridLayout::PreferredSize() const {
    const int n = ActiveCount(*this), cols = ColumnCount();
    // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows.
    const int rows = (n + cols - 1) / cols;
    const glm::vec2 size(static_cast<float>(cols) * (cellSize.x + spacing.x) - spacing.x,
                         rows > 0 ? static_cast<float>(rows) * (cellSize.y + spacing.y) - spacing.y : 0.0f);
    return size + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void GridLayout::ArrangeChildren() {
    const glm::vec2 s = pixelScale();
    const int cols = ColumnCount();
    const glm::vec2 origin = computedRect().min + glm::vec2(padding.left, padding.top) * s;
    int i = 0;
    for (auto& c : children()) {
        if (!c->active) continue;
        // Fills row by row: with 3 columns, the fifth active child (i = 4) goes to column 1, row
        // 1.
        const glm::vec2 at = origin + glm::vec2(static_cast<float>(i % cols), static_cast<float>(i / cols)) * (cellSize + spacing) * s;
        PlaceChild(*c, {at, at + cellSize * s});
        ++i;
    }
}

}  // namespace engine::ui
