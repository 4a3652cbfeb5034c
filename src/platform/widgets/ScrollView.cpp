/*
 * Slides a content object under a fixed clip region by moving the node and shifting the panel's
 * clip offset the opposite way. Drags build up momentum and the wheel a pending amount; the late
 * frame step damps both, moves the content and reports when it has come to rest. Content outside
 * the region is moved back directly or handed to a PanelSpring on the same object, which makes the
 * same paired move and stays registered with the motion runner while it is enabled.
 */
#include "platform/widgets/ScrollView.h"

#include <cmath>

#include "platform/engine/World.h"
#include "platform/widgets/Spring.h"
#include "platform/widgets/UiSystem.h"
#include "platform/widgets/Widget.h"

namespace widgets {

// Copies the settings and bar references only; callbacks, momentum and press state start fresh.
// The copied references still name the original's bars until OnCloned remaps them.
ScrollView::ScrollView(const ScrollView& o)
    : Component(o),
      movement(o.movement),
      dragEffect(o.dragEffect),
      restrictWithinPanel(o.restrictWithinPanel),
      disableDragIfFits(o.disableDragIfFits),
      smoothDragStart(o.smoothDragStart),
      momentumAmount(o.momentumAmount),
      scrollWheelFactor(o.scrollWheelFactor),
      showScrollBars(o.showScrollBars),
      horizontalScrollBar(o.horizontalScrollBar),
      verticalScrollBar(o.verticalScrollBar) {}

Panel* ScrollView::GetPanel() const {
    return GetNode() ? GetNode()->GetComponent<Panel>() : nullptr;
}

engine::Bounds ScrollView::Bounds() const {
    return RelativeWidgetBounds(*GetNode(), *GetNode());
}

bool ScrollView::CanMoveHorizontally() const {
    if (movement == Movement::Vertical) return false;
    if (!disableDragIfFits) return true;
    const Panel* p = GetPanel();
    // Content exactly as wide as the region counts as fitting, and without a panel there is
    // nothing to compare, so the axis is locked.
    return p && Bounds().Size().x > p->FinalClipRegion().size.x;
}

bool ScrollView::CanMoveVertically() const {
    if (movement == Movement::Horizontal) return false;
    if (!disableDragIfFits) return true;
    const Panel* p = GetPanel();
    return p && Bounds().Size().y > p->FinalClipRegion().size.y;
}

void ScrollView::MoveRelative(engine::Vec3 local) {
    engine::Node* n = GetNode();
    n->SetLocalPosition(n->LocalPosition() + local);
    // Must change together with the position, or the region would travel with the content. On an
    // unscaled, unrotated node, moving x by 10 lowers the offset by 10.
    if (Panel* p = GetPanel()) p->clipOffset -= local.xy();
    UpdateScrollbars();
}

void ScrollView::MoveAbsolute(engine::Vec3 world) {
    engine::Node* n = GetNode();
    engine::Vec3 base = n->Position();
    // The difference of two transformed points cancels the node's translation and leaves only the
    // displacement.
    MoveRelative(n->InverseTransformPoint(base + world) - n->InverseTransformPoint(base));
}

// Locked axes and depth are zeroed in the object's space, so the limits follow a rotated view.
engine::Vec3 ScrollView::KeepAllowedAxes(engine::Vec3 world) const {
    const engine::Node* n = GetNode();
    engine::Vec3 base = n->Position();
    engine::Vec3 local = n->InverseTransformPoint(base + world) - n->InverseTransformPoint(base);
    if (movement == Movement::Horizontal) local.y = 0;
    if (movement == Movement::Vertical) local.x = 0;
    local.z = 0;
    return n->WorldMatrix().ApplyVector(local);
}

engine::Vec2 ScrollView::ConstrainOffset() const {
    const Panel* p = GetPanel();
    if (!p) return {};
    engine::Bounds b = Bounds();
    engine::Vec2 off = p->CalculateConstrainOffset(b.Min().xy(), b.Max().xy());
    // An axis that may not move is not corrected either, even if its content lies outside the
    // region.
    if (!CanMoveHorizontally()) off.x = 0;
    if (!CanMoveVertically()) off.y = 0;
    return off;
}

bool ScrollView::RestrictWithinBounds(bool instant) {
    engine::Vec2 off = ConstrainOffset();
    // The length is squared, so an overhang of up to about 0.32 units is tolerated.
    if (off.SqrLength() <= 0.1f) return false;
    // Momentum into the edge would only fight the correction.
    if (std::abs(off.x) > 0.01f) currentMomentum.x = 0;
    if (std::abs(off.y) > 0.01f) currentMomentum.y = 0;
    scroll_ = 0;
    if (!instant && dragEffect == DragEffect::MomentumAndSpring) {
        engine::Vec3 pos = GetNode()->LocalPosition() + engine::Vec3{off.x, off.y, 0};
        // A rounded target lets the content come to rest on whole local units.
        pos.x = std::round(pos.x);
        pos.y = std::round(pos.y);
        PanelSpring::Begin(*GetNode(), pos, 8);
    } else {
        MoveRelative({off.x, off.y, 0});
    }
    return true;
}

void ScrollView::DisableSpring() {
    // The component is kept for Begin to reuse. A spring stopped this way does not run its
    // finished handlers.
    if (auto* sp = GetNode()->GetComponent<PanelSpring>()) sp->SetEnabled(false);
}

void ScrollView::ShowBar(ScrollBar* bar, bool needed) {
    // Always ignores need; the other conditions require overflowing content, and WhenDragging also
    // a press or movement.
    bool show = showScrollBars == ShowCondition::Always ||
                (needed && (showScrollBars == ShowCondition::OnlyIfNeeded || pressed_ || moving_));
    float a = show ? 1.0f : 0.0f;
    if (Widget* w = bar->GetNode()->GetComponent<Widget>()) w->SetAlpha(a);
    if (Widget* f = bar->foreground.Get()) f->SetAlpha(a);
}

void ScrollView::UpdateScrollbars() {
    const Panel* p = GetPanel();
    if (!p) return;
    ScrollBar* h = horizontalScrollBar.Get();
    ScrollBar* v = verticalScrollBar.Get();
    if (!h && !v) return;
    engine::Bounds b = Bounds();
    ClipRegion clip = p->FinalClipRegion();
    // Share of the hidden content before the view: left of it, or above it.
    auto place = [](ScrollBar* bar, float before, float after, float content, float view) {
        // With a view of 100 over content of 400, 60 hidden before and 240 after, the bar size is
        // 0.25 and the value 60 / 300 = 0.2.
        bar->barSize = content > 0 ? std::min(1.0f, view / content) : 1.0f;
        float hidden = before + after;
        bar->SetValue(hidden > 0 ? before / hidden : 0);
    };
    if (h) {
        place(h, clip.Min().x - b.Min().x, b.Max().x - clip.Max().x, b.Size().x, clip.size.x);
        ShowBar(h, h->barSize < 1);
    }
    if (v) {
        // The y axis points up, so the part above the view comes first and value 0 means the top.
        place(v, b.Max().y - clip.Max().y, clip.Min().y - b.Min().y, b.Size().y, clip.size.y);
        ShowBar(v, v->barSize < 1);
    }
}

void ScrollView::Press(bool pressed) {
    if (!GetNode()) return;
    if (pressed) {
        // A press stops all earlier movement, even when the content turns out not to be draggable.
        currentMomentum = {};
        scroll_ = 0;
        DisableSpring();
        pressed_ = CanMoveHorizontally() || CanMoveVertically();
        dragStarted_ = false;
        return;
    }
    if (!pressed_) return;
    pressed_ = false;
    if (restrictWithinPanel) RestrictWithinBounds(dragEffect == DragEffect::None);
    // Saved and cleared first, so the callback already sees IsDragging as false.
    bool dragged = dragStarted_;
    dragStarted_ = false;
    if (dragged && onDragFinished) onDragFinished();
}

void ScrollView::Drag(engine::Vec2 delta) {
    if (!pressed_ || !IsActiveAndEnabled()) return;
    if (!dragStarted_) {
        dragStarted_ = true;
        moving_ = true;
        if (onDragStarted) onDragStarted();
        if (smoothDragStart) return;
    }
    engine::Camera* cam = FindUiCamera(*GetNode());
    // Turns the pixel delta into world units; without a camera one pixel counts as one unit.
    float upp = cam ? UnitsPerPixel(*cam) : 1;
    engine::Vec3 offset = KeepAllowedAxes({delta.x * upp, delta.y * upp, 0});
    // Each event adds 0.67 * 0.01 * momentumAmount of the offset: at 35, an offset of 10 adds
    // about 2.3.
    if (dragEffect == DragEffect::None)
        currentMomentum = {};
    else
        currentMomentum =
            engine::Vec3::Lerp(currentMomentum, currentMomentum + offset * (0.01f * momentumAmount), 0.67f);
    if (dragEffect == DragEffect::MomentumAndSpring && ConstrainOffset().Length() > 1) {
        // Past an edge the content follows the finger at half speed.
        MoveAbsolute(offset * 0.5f);
        currentMomentum = currentMomentum * 0.5f;
    } else {
        MoveAbsolute(offset);
    }
    // With MomentumAndSpring the overshoot stays until release, when Press starts the spring.
    if (restrictWithinPanel && dragEffect != DragEffect::MomentumAndSpring) RestrictWithinBounds(true);
}

void ScrollView::Scroll(float delta) {
    if (!IsActiveAndEnabled() || scrollWheelFactor == 0) return;
    DisableSpring();
    moving_ = true;
    // Turning the wheel the other way drops what is still pending, so the new direction acts at
    // once.
    if ((scroll_ < 0) != (delta < 0)) scroll_ = 0;
    scroll_ += delta * scrollWheelFactor;
}

void ScrollView::OnLateFrame() {
    float dt = GetWorld().GetTime().unscaledDeltaTime;
    if (pressed_) {
        scroll_ = 0;
        // The returned movement is dropped because only Drag moves held content. The momentum
        // still fades, so holding still before lifting weakens the throw.
        SpringDampen(currentMomentum, 9, dt);
        return;
    }
    if (currentMomentum.Length() > 0.0001f || scroll_ != 0) {
        moving_ = true;
        const engine::Affine& m = GetNode()->WorldMatrix();
        // Feeds a twentieth of the pending wheel amount into the momentum each frame: 0.25 pending
        // gives 0.0125 at first.
        float w = scroll_ * 0.05f;
        if (movement == Movement::Horizontal)
            currentMomentum -= m.ApplyVector({w, 0, 0});
        else if (movement == Movement::Vertical)
            currentMomentum -= m.ApplyVector({0, w, 0});
        else
            currentMomentum -= m.ApplyVector({w, w, 0});
        scroll_ = SpringLerp(scroll_, 0.0f, 20, dt);
        MoveAbsolute(SpringDampen(currentMomentum, 9, dt));
        if (restrictWithinPanel) RestrictWithinBounds(dragEffect == DragEffect::None);
        return;
    }
    scroll_ = 0;
    currentMomentum = {};
    auto* sp = GetNode()->GetComponent<PanelSpring>();
    // A running spring still counts as movement, so the stop callback waits for it. Clearing the
    // flag first makes it run once per movement.
    if (moving_ && !(sp && sp->Enabled())) {
        moving_ = false;
        UpdateScrollbars();
        if (onStoppedMoving) onStoppedMoving();
    }
}

void ScrollView::OnDisable() {
    // Ends a drag silently: neither onDragFinished nor onStoppedMoving runs.
    pressed_ = dragStarted_ = moving_ = false;
    currentMomentum = {};
    scroll_ = 0;
}

void ScrollView::OnCloned(const engine::CloneMap& map) {
    horizontalScrollBar.Remap(map);
    verticalScrollBar.Remap(map);
}

// ---- spring of a panel ----

PanelSpring* PanelSpring::Begin(engine::Node& panelObject, engine::Vec3 localPosition, float strength) {
    // One spring per object is reused, so a second call redirects a running one and drops its
    // handlers. Add handlers after Begin returns.
    auto* sp = panelObject.GetComponent<PanelSpring>();
    if (!sp) sp = panelObject.AddComponent<PanelSpring>();
    sp->target = localPosition;
    sp->strength = strength;
    sp->onFinished.Clear();
    sp->SetEnabled(true);
    return sp;
}

void PanelSpring::StepMotion(const engine::Time& time) {
    engine::Node* n = GetNode();
    engine::Vec3 before = n->LocalPosition();
    engine::Vec3 after = SpringLerp(before, target, strength, time.unscaledDeltaTime);
    // The last 0.1 units are closed in one jump. The displacement is measured after it, so the
    // clip offset gets exactly what the node moved.
    bool arrived = (target - after).Length() < 0.1f;
    if (arrived) after = target;
    engine::Vec3 moved = after - before;
    n->SetLocalPosition(after);
    if (auto* p = n->GetComponent<Panel>()) p->clipOffset -= moved.xy();
    if (auto* sv = n->GetComponent<ScrollView>()) sv->UpdateScrollbars();
    if (!arrived) return;
    // Switched off before the handlers run, so one that calls Begin again leaves the spring
    // enabled.
    SetEnabled(false);
    onFinished.Invoke();
}

void PanelSpring::OnEnable() {
    UiSystem::Of(GetWorld()).motions.Add(this);
}

void PanelSpring::OnDisable() {
    // The runner holds a plain pointer, so a disabled spring must leave it; with no UI system
    // found there is nothing to leave.
    if (UiSystem* s = UiSystem::Find(GetWorld())) s->motions.Remove(this);
}

}  // namespace widgets
