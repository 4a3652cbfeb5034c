/*
 * Measures the table's children, stacks them in columns and then shifts the result by the pivot.
 * Reposition collects the children into items_, LayoutItems fills bounds_ under the same indexes
 * and cuts the list into ranges, and LayoutColumn places one range while moving the x and y cursor
 * it shares with its caller. A request only sets a flag and enables the component; the next late
 * step does the layout and disables it again.
 */
#include "frame/UISimpleTable.h"

#include <algorithm>

#include "platform/widgets/Anchor.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/SpringPosition.h"

// Only the layout settings are copied. Handlers, panel and flags start at their defaults, so a
// copy looks up the panel above its own node.
UISimpleTable::UISimpleTable(const UISimpleTable& o)
    : Component(o),
      maxHeight(o.maxHeight),
      inverted(o.inverted),
      cellAlignment(o.cellAlignment),
      pivot(o.pivot),
      hideInactive(o.hideInactive),
      keepWithinPanel(o.keepWithinPanel),
      padding(o.padding),
      spacing(o.spacing) {}

void UISimpleTable::Init() {
    m_initDone = true;
    m_panel = widgets::Panel::Find(GetNode());
}

void UISimpleTable::OnStart() {
    Init();
    Reposition(false);
    SetEnabled(false);
}

void UISimpleTable::OnLateFrame() {
    if (m_repositionNow) Reposition(false);
    SetEnabled(false);
}

void UISimpleTable::repositionNow(bool value) {
    if (!value) return;
    m_repositionNow = true;
    SetEnabled(true);
}

std::vector<engine::Node*> UISimpleTable::GetChildList() const {
    std::vector<engine::Node*> out;
    if (GetNode()) widgets::LayoutChildren(*GetNode(), hideInactive, widgets::LayoutSorting::None, {}, out);
    return out;
}

void UISimpleTable::Reposition(bool force) {
    engine::Node* node = GetNode();
    if (!node) return;
    // While the node is inactive the panel lookup is put off, and a layout done then skips the
    // panel step below.
    if (!m_initDone && node->ActiveInHierarchy()) Init();
    // This has to come before the measuring in LayoutItems, because an anchor that moves later
    // would change bounds already used.
    if (force) {
        // Widget sizes are always current here; only anchors place themselves late.
        std::vector<widgets::Anchor*> anchors;
        node->GetComponentsInChildren<widgets::Anchor>(anchors, !hideInactive);
        for (widgets::Anchor* a : anchors) a->UpdateAnchor();
    }
    m_repositionNow = false;
    widgets::LayoutChildren(*node, hideInactive, widgets::LayoutSorting::None, {}, items_);
    // An empty table skips the placing, but the panel step and onReposition still run.
    if (!items_.empty()) LayoutItems();
    if (keepWithinPanel && m_panel) {
        m_panel->ConstrainTargetToBounds(*node, true);
        if (auto* view = m_panel->GetNode()->GetComponent<widgets::ScrollView>()) view->UpdateScrollbars();
    }
    if (onReposition) onReposition();
}

void UISimpleTable::LayoutItems() {
    const std::vector<engine::Node*>& items = items_;
    const size_t n = items.size();
    bounds_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        engine::Node* t = items[i];
        // Bounds are measured in the item's own space and then scaled into the table's, where
        // positions are set: an item 100 wide at scale 0.5 takes 50.
        const engine::Bounds b = widgets::RelativeWidgetBounds(*t, *t, !hideInactive);
        const engine::Vec3 s = t->LocalScale();
        const engine::Vec3 lo = engine::Vec3::Scale(b.Min(), s), hi = engine::Vec3::Scale(b.Max(), s);
        bounds_[i] = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }

    // y starts at 0 and falls as items are placed, so the lowest point is a minimum. rowTop is the
    // y to which each further column of the current row returns.
    float x = 0, y = 0, rowTop = 0, lowest = 0, heightSum = 0;
    size_t columnStart = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto* hint = items[i]->GetComponent<UISimpleTableHint>();
        if (hint && hint->startNewRow) {
            // LayoutColumn leaves y at the bottom of the column just closed. The new row starts at
            // the lowest such bottom, not at the last one, so it clears a longer column further
            // left.
            LayoutColumn(columnStart, i, x, y);
            x = 0;
            lowest = std::min(lowest, y);
            y = lowest;
            rowTop = lowest;
            columnStart = i;
            continue;
        }
        heightSum += 2 * bounds_[i].extents.y + spacing.y;
        // With a limit of 100, no spacing and items 40 tall, the sums are 40, 80 and 120, so the
        // third item closes the first column and opens the second.
        if (maxHeight > 0 && (heightSum > static_cast<float>(maxHeight) || (hint && hint->startNewColumn))) {
            LayoutColumn(columnStart, i, x, y);
            lowest = std::min(lowest, y);
            y = rowTop;
            columnStart = i;
            // The item that opens the column is not counted in it.
            heightSum = 0;
        }
    }
    // The loop closes a column only when a later item opens another, so the last one is still open
    // here.
    if (columnStart < n) LayoutColumn(columnStart, n, x, y);

    // Size is measured after placing, since it depends on the finished columns. With a pivot
    // offset of 0.5, 0.5 and a size of 200 by 100 the shift is 100, -50: the children move 100
    // left and 50 up.
    if (pivot != widgets::Pivot::TopLeft) {
        engine::Node& table = *GetNode();
        const engine::Vec3 size = widgets::RelativeWidgetBounds(table, table, !hideInactive).Size();
        const engine::Vec2 po = widgets::PivotOffset(pivot);
        const engine::Vec3 shift{size.x * po.x, -size.y + size.y * po.y, 0};
        // This walks all direct children, not items_, so hidden ones shift along with the rest.
        for (size_t i = 0; i < table.ChildCount(); ++i) {
            engine::Node* child = table.Child(i);
            // A spring moves its node towards a target, so the target is shifted; otherwise the
            // child would end up at the unshifted place.
            if (auto* spring = child->GetComponent<widgets::SpringPosition>()) {
                spring->SetEnabled(false);
                spring->target -= shift;
                spring->SetEnabled(true);
            } else {
                child->SetLocalPosition(child->LocalPosition() - shift);
            }
        }
    }
}

void UISimpleTable::LayoutColumn(size_t start, size_t end, float& x, float& y) {
    // An empty column (the first item already too tall, or opening a column itself) takes no room.
    if (start >= end) return;
    const engine::Bounds& first = bounds_[start];
    float left = first.center.x - first.extents.x, right = first.center.x + first.extents.x;
    for (size_t k = start + 1; k < end; ++k) {
        const engine::Bounds& b = bounds_[k];
        const auto* hint = items_[k]->GetComponent<UISimpleTableHint>();
        const float lo = b.center.x - b.extents.x;
        // An item that ignores width counts as its left edge alone, so it can still extend the
        // column to the left.
        const float hi = hint && hint->ignoreWidth ? lo : b.center.x + b.extents.x;
        left = std::min(left, lo);
        right = std::max(right, hi);
    }
    const float columnWidth = right - left;
    const float a = std::clamp(widgets::PivotOffset(cellAlignment).x, 0.0f, 1.0f);
    for (size_t k = start; k < end; ++k) {
        const engine::Bounds& b = bounds_[k];
        engine::Vec3 p = items_[k]->LocalPosition();
        // For an item 40 wide centred on its node in a column 100 wide, alignment 0 gives x + 20,
        // touching the left edge, and 0.5 gives x + 20 + 30, the middle.
        p.x = x + b.extents.x - b.center.x - a * (2 * b.extents.x - columnWidth) + padding.x;
        p.y = y - b.extents.y - b.center.y - padding.y - (k > start ? spacing.y : 0.0f);
        items_[k]->SetLocalPosition(p);
        y -= 2 * b.extents.y + 2 * padding.y;
    }
    x += columnWidth + padding.x + spacing.x;
}
