/*
 * Clamps and stores a bar's value, mirrors it in the foreground's fill and turns touches into
 * values. Slider presses and drags share one path: screen point to world, to the bar's local
 * space, to a share along the direction, then a notifying Set.
 */
#include "platform/widgets/ProgressBar.h"

#include "platform/engine/World.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/UiSystem.h"

namespace widgets {

void ProgressBar::Set(float v, bool notify) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (v == value_) return;
    value_ = v;
    Show();
    if (notify) onChange.Invoke(value_);
}

void ProgressBar::Show() {
    // A foreground that is missing or not a Sprite leaves the value stored but not drawn.
    if (auto* s = dynamic_cast<Sprite*>(foreground.Get())) s->SetFillAmount(value_);
}

// Not clamped here; Set does that. For a bar starting at x -50 with width 200, a point at x 100
// gives 0.75 left to right and 0.25 right to left.
float ProgressBar::ValueAt(engine::Vec2 p, const engine::Rect& bar) const {
    float v = 0;
    switch (direction) {
        case BarDirection::LeftToRight:
            v = bar.width > 0 ? (p.x - bar.x) / bar.width : 0;
            break;
        case BarDirection::RightToLeft:
            v = bar.width > 0 ? 1 - (p.x - bar.x) / bar.width : 0;
            break;
        case BarDirection::BottomToTop:
            v = bar.height > 0 ? (p.y - bar.y) / bar.height : 0;
            break;
        case BarDirection::TopToBottom:
            v = bar.height > 0 ? 1 - (p.y - bar.y) / bar.height : 0;
            break;
    }
    return v;
}

void Slider::SetFromTouch() {
    UiInput* ui = UiInput::Current();
    UiTouch* t = ui ? ui->CurrentTouch() : nullptr;
    engine::Node* n = GetNode();
    const Widget* bar = n->GetComponent<Widget>();
    if (!t || !bar) return;
    engine::Camera* cam = t->camera.Get();
    if (!cam) cam = FindUiCamera(*n);
    if (!cam) return;
    engine::Vec3 local = n->InverseTransformPoint(cam->ScreenToWorldPoint({t->position.x, t->position.y, 0}));
    Set(ValueAt(local.xy(), bar->LocalRect()), true);
}

void Slider::OnUiPress(bool pressed) {
    if (pressed) SetFromTouch();
}

void Slider::OnUiDrag(engine::Vec2 delta) {
    SetFromTouch();
}

}  // namespace widgets
