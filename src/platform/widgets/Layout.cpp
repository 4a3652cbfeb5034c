/*
 * Collects and orders the children for a layout, and afterwards fits the content into its panel.
 */
#include "platform/widgets/Layout.h"

#include <algorithm>

#include "platform/widgets/Panel.h"
#include "platform/widgets/ScrollView.h"

namespace widgets {

void LayoutChildren(const engine::Node& parent, bool hideInactive, LayoutSorting sorting,
                    const LayoutOrder& custom, std::vector<engine::Node*>& out) {
    out.clear();
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        engine::Node* c = parent.Child(i);
        // Destroyed children are left out even when inactive ones are wanted, so they take up no
        // cell.
        if (c->IsDestroyed() || (hideInactive && !c->ActiveInHierarchy())) continue;
        out.push_back(c);
    }
    if (sorting == LayoutSorting::Alphabetic)
        std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->Name() < b->Name(); });
    else if (sorting == LayoutSorting::Custom && custom)
        std::stable_sort(out.begin(), out.end(), custom);
}

void KeepWithinPanel(engine::Node& content) {
    Panel* panel = Panel::Find(content.Parent());
    if (!panel) return;
    panel->ConstrainTargetToBounds(content, true);
    // The bars are refreshed after the constraint, which may have moved the content.
    if (auto* sv = panel->GetNode()->GetComponent<ScrollView>()) sv->UpdateScrollbars();
}

}  // namespace widgets
