/*
 * Places a node's children in a grid of uneven cells, in two passes. The first measures each child
 * and records the widest item of each column and the tallest of each row. The second places the
 * items, which needs those sizes complete because a cell starts where the ones before it end. The
 * member vectors are working space refilled on each call.
 */
#include "platform/widgets/Table.h"

#include <algorithm>

namespace widgets {

void Table::GetChildList(std::vector<engine::Node*>& out) const {
    LayoutChildren(*GetNode(), hideInactive, sorting, customOrder, out);
}

void Table::Reposition() {
    // Cleared first, so that a request made from onReposition is kept for the next late frame.
    reposition_ = false;
    if (!GetNode()) return;
    GetChildList(items_);
    const size_t n = items_.size();
    const size_t cols = columns > 0 ? static_cast<size_t>(columns) : std::max<size_t>(n, 1);
    // Rounds up: 5 items in 2 columns give (5 + 1) / 2 = 3 rows. With no items cols is still at
    // least 1 and rows is 0.
    const size_t rows = (n + cols - 1) / cols;
    bounds_.resize(n);
    colWidth_.assign(cols, 0);
    rowHeight_.assign(rows, 0);
    for (size_t i = 0; i < n; ++i) {
        engine::Node* t = items_[i];
        engine::Bounds b = RelativeWidgetBounds(*t, *t, !hideInactive);
        engine::Vec3 s = t->LocalScale();
        engine::Vec3 lo = engine::Vec3::Scale(b.Min(), s), hi = engine::Vec3::Scale(b.Max(), s);
        bounds_[i] = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
        colWidth_[i % cols] = std::max(colWidth_[i % cols], hi.x - lo.x);
        rowHeight_[i / cols] = std::max(rowHeight_[i / cols], hi.y - lo.y);
    }
    engine::Vec2 align = PivotOffset(cellAlignment);
    float rowStart = 0;  // distance of the current row's edge from the origin
    for (size_t r = 0; r < rows; ++r) {
        float colStart = 0;
        for (size_t c = 0; c < cols && r * cols + c < n; ++c) {
            size_t i = r * cols + c;
            const engine::Bounds& b = bounds_[i];
            engine::Vec3 p = items_[i]->LocalPosition();
            // align.x shares out the spare width: an item 60 wide in a column 100 wide starts 20
            // further right at 0.5. Subtracting the bounds' minimum then turns the wanted edge
            // into a node position.
            float left = colStart + padding.x + (colWidth_[c] - 2 * b.extents.x) * align.x;
            p.x = left - b.Min().x;
            float spare = rowHeight_[r] - 2 * b.extents.y;
            if (direction == Direction::Down) {
                float top = -rowStart - padding.y - spare * (1 - align.y);
                p.y = top - b.Max().y;
            } else {
                float bottom = rowStart + padding.y + spare * align.y;
                p.y = bottom - b.Min().y;
            }
            items_[i]->SetLocalPosition(p);
            colStart += colWidth_[c] + 2 * padding.x;
        }
        rowStart += rowHeight_[r] + 2 * padding.y;
    }
    if (pivot != Pivot::TopLeft && n > 0) {
        // The laid-out block, padding included.
        float w = 0, h = 0;
        for (float cw : colWidth_) w += cw + 2 * padding.x;
        for (float rh : rowHeight_) h += rh + 2 * padding.y;
        engine::Vec2 po = PivotOffset(pivot);
        float fx = w * po.x;
        // Running down, the block spans y from 0 to -h. With po.y 0, fy is -h, and subtracting it
        // lifts the bottom edge to the origin.
        float fy = direction == Direction::Down ? -h * (1 - po.y) : h * po.y;
        for (engine::Node* t : items_) t->SetLocalPosition(t->LocalPosition() - engine::Vec3{fx, fy, 0});
    }
    if (keepWithinPanel) KeepWithinPanel(*GetNode());
    if (onReposition) onReposition();
}

}  // namespace widgets
