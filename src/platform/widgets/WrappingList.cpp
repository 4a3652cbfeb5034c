/*
 * Recycles a fixed set of child objects along a scroll view's axis. SortAndPlace lines them up and
 * records handles, then Wrap shifts items by the length of the whole row as the panel's clip
 * offset changes, which OnLateFrame checks.
 */
#include "platform/widgets/WrappingList.h"

#include <algorithm>
#include <cmath>

#include "platform/widgets/ScrollView.h"

namespace widgets {

ScrollView* WrappingList::View() const {
    return GetNode() ? GetNode()->GetComponentInParent<ScrollView>() : nullptr;
}

// Without a scroll view, or with any movement other than Vertical, the list runs horizontally.
bool WrappingList::Horizontal() const {
    ScrollView* sv = View();
    return !sv || sv->movement != ScrollView::Movement::Vertical;
}

int WrappingList::RealIndex(const engine::Node& item) const {
    engine::Vec3 p = item.LocalPosition();
    // Indices grow downwards while y grows upwards, hence the sign change.
    float along = Horizontal() ? p.x : -p.y;
    return itemSize != 0 ? static_cast<int>(std::lround(along / itemSize)) : 0;
}

void WrappingList::SortAndPlace() {
    std::vector<engine::Node*> sorted;
    for (size_t i = 0; i < GetNode()->ChildCount(); ++i)
        if (!GetNode()->Child(i)->IsDestroyed()) sorted.push_back(GetNode()->Child(i));
    // Names compare as text, so "10" sorts before "2"; equal names keep their child order.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->Name() < b->Name(); });
    bool h = Horizontal();
    items_.clear();
    for (size_t i = 0; i < sorted.size(); ++i) {
        engine::Vec3 p = sorted[i]->LocalPosition();
        float at = static_cast<float>(i) * itemSize;
        if (h)
            p = {at, 0, p.z};
        else
            p = {0, -at, p.z};
        sorted[i]->SetLocalPosition(p);
        items_.push_back(sorted[i]->GetHandle());
    }
    // Makes the next complete Wrap report items that did not move too; an early return there
    // leaves the flag set.
    firstTime_ = true;
    Wrap();
}

void WrappingList::Wrap() {
    ScrollView* sv = View();
    Panel* panel = sv ? sv->GetPanel() : nullptr;
    if (!panel || items_.empty() || itemSize <= 0) return;
    // Stored before the callbacks run, so a clip offset changed by one of them is noticed in
    // OnLateFrame.
    lastClipOffset_ = panel->clipOffset;
    engine::Vec2 c = panel->FinalClipRegion().center;
    engine::Vec3 center = GetNode()->InverseTransformPoint(panel->GetNode()->TransformPoint({c.x, c.y, 0}));
    const bool h = Horizontal();
    // Half the length of the row. Destroyed items still count, so the others keep their spacing
    // and leave a gap.
    const float extents = itemSize * static_cast<float>(items_.size()) * 0.5f;
    const bool limited = minIndex < maxIndex;
    for (size_t i = 0; i < items_.size(); ++i) {
        engine::Node* t = items_[i].Get();
        if (!t || t->IsDestroyed()) continue;
        engine::Vec3 p = t->LocalPosition();
        float d = h ? p.x - center.x : p.y - center.y;
        float shift = 0;
        // With 5 items of size 100, extents is 250. If the centre is at x 300, the item at 0 has d
        // -300 and moves by 500 to x 500, real index 5.
        if (d < -extents) shift = 2 * extents;
        if (d > extents) shift = -2 * extents;
        if (shift != 0) {
            engine::Vec3 q = p;
            (h ? q.x : q.y) += shift;
            float along = h ? q.x : -q.y;
            int real = static_cast<int>(std::lround(along / itemSize));
            // An item whose new index would break the limits stays put and falls through to the
            // first-pass report.
            if (!limited || (real >= minIndex && real <= maxIndex)) {
                t->SetLocalPosition(q);
                if (onInitializeItem) onInitializeItem(t, static_cast<int>(i), real);
                // Skips the report below, so a moved item is not announced twice on the first
                // pass.
                continue;
            }
        }
        if (firstTime_ && onInitializeItem) {
            onInitializeItem(t, static_cast<int>(i), RealIndex(*t));
        }
    }
    firstTime_ = false;
}

void WrappingList::OnStart() {
    SortAndPlace();
}

void WrappingList::OnLateFrame() {
    ScrollView* sv = View();
    Panel* panel = sv ? sv->GetPanel() : nullptr;
    if (panel && !(panel->clipOffset == lastClipOffset_)) Wrap();
}

}  // namespace widgets
