/*
 * Picks a child by its distance to the clip centre in world space, then works out in the panel's
 * own space how far the panel must spring. Enabling hooks Recenter to the end of the view's drags,
 * and disabling clears that hook.
 */
#include "platform/widgets/CenterOnChild.h"

#include "platform/widgets/ScrollView.h"

namespace widgets {

ScrollView* CenterOnChild::View() const {
    return GetNode() ? GetNode()->GetComponentInParent<ScrollView>() : nullptr;
}

void CenterOnChild::Recenter() {
    ScrollView* sv = View();
    Panel* panel = sv ? sv->GetPanel() : nullptr;
    if (!panel) return;
    engine::Vec2 c = panel->FinalClipRegion().center;
    engine::Vec3 middle = panel->GetNode()->TransformPoint({c.x, c.y, 0});
    engine::Node* best = nullptr;
    float bestDist = 0;
    for (size_t i = 0; i < GetNode()->ChildCount(); ++i) {
        engine::Node* ch = GetNode()->Child(i);
        if (!ch->ActiveInHierarchy() || ch->IsDestroyed()) continue;
        engine::Vec3 d = ch->Position() - middle;
        float dist = d.x * d.x + d.y * d.y;
        // A strict comparison lets the earlier child win a tie.
        if (!best || dist < bestDist) {
            best = ch;
            bestDist = dist;
        }
    }
    if (best) CenterOn(*best);
}

void CenterOnChild::CenterOn(engine::Node& child) {
    ScrollView* sv = View();
    Panel* panel = sv ? sv->GetPanel() : nullptr;
    if (!panel) return;
    engine::Node& pn = *panel->GetNode();
    engine::Vec2 c = panel->FinalClipRegion().center;
    // The panel moves against the child's offset: a child at x 300 with the clip centre at 100
    // gives 200, so the target is the panel's x minus 200.
    engine::Vec3 offset = pn.InverseTransformPoint(child.Position()) - engine::Vec3{c.x, c.y, 0};
    // An axis the view can't scroll keeps its position.
    if (!sv->CanMoveHorizontally()) offset.x = 0;
    if (!sv->CanMoveVertically()) offset.y = 0;
    offset.z = 0;
    PanelSpring::Begin(pn, pn.LocalPosition() - offset, springStrength);
    // Both steps follow the start of the spring directly; neither waits for it to settle.
    centered_ = &child;
    if (onCenter) onCenter(&child);
}

void CenterOnChild::OnEnable() {
    ScrollView* sv = View();
    if (!sv) return;
    engine::Handle<engine::Component> self = GetHandle();
    // The callback holds a handle instead of `this`, as the view may outlive this component.
    sv->onDragFinished = [self] {
        if (auto* c = dynamic_cast<CenterOnChild*>(self.Get())) c->Recenter();
    };
    Recenter();
}

void CenterOnChild::OnDisable() {
    if (ScrollView* sv = View()) sv->onDragFinished = nullptr;
}

}  // namespace widgets
