/*
 * Places the children by counting cells along a line and lines across it, then shifts the whole
 * block for the pivot. Panel fitting follows, and the callback runs last, when the positions are
 * final.
 */
#include "platform/widgets/Grid.h"

#include <algorithm>

namespace widgets {

void Grid::GetChildList(std::vector<engine::Node*>& out) const {
    LayoutChildren(*GetNode(), hideInactive, sorting, customOrder, out);
}

void Grid::Reposition() {
    // Cleared first, so a request made by onReposition survives until the next late step.
    reposition_ = false;
    if (!GetNode()) return;
    GetChildList(items_);
    int x = 0, y = 0, maxX = 0, maxY = 0;
    for (engine::Node* t : items_) {
        engine::Vec3 p = t->LocalPosition();
        bool rows = arrangement == Arrangement::Horizontal;
        p.x = (rows ? x : y) * cellWidth;
        p.y = -(rows ? y : x) * cellHeight;
        t->SetLocalPosition(p);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        // With maxPerLine 3 the fourth child gets x = 0, y = 1.
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
    if (pivot != Pivot::TopLeft && !items_.empty()) {
        engine::Vec2 po = PivotOffset(pivot);
        // maxX counts cells along a line, maxY lines; turn them into columns and rows.
        int cols = arrangement == Arrangement::Horizontal ? maxX : maxY;
        int rows = arrangement == Arrangement::Horizontal ? maxY : maxX;
        // maxX and maxY are highest indices, not counts: three columns of 200 give 2 * 200 = 400,
        // and po.x = 0.5 moves the cells left by 200.
        float fx = cols * cellWidth * po.x;
        float fy = -rows * cellHeight * (1 - po.y);
        for (engine::Node* t : items_) t->SetLocalPosition(t->LocalPosition() - engine::Vec3{fx, fy, 0});
    }
    if (keepWithinPanel) KeepWithinPanel(*GetNode());
    if (onReposition) onReposition();
}

}  // namespace widgets
