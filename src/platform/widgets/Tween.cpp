/*
 * Runs values over time: StepMotion advances the progress factor, Sample clamps and eases it, and
 * the subclass's OnUpdate writes the blended value to the node. Enabling a tween puts it in the
 * UiSystem's motions list and disabling takes it out. Each Begin calls Prepare, sets the end
 * points and then calls FinishIfInstant; that order matters because finishing samples the end
 * points. factor_ holds the progress before easing.
 */
#include "platform/widgets/Tween.h"

#include <cmath>

#include "platform/engine/World.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/UiSystem.h"
#include "platform/widgets/Widget.h"

namespace widgets {

namespace {
constexpr float kPi = 3.14159265358979f;

// Each method maps 0 to 0 and 1 to 1. At t = 0.25 EaseIn gives about 0.08, EaseOut 0.38 and
// EaseInOut 0.09.
float Ease(TweenMethod m, float t) {
    switch (m) {
        case TweenMethod::Linear:
            return t;
        case TweenMethod::EaseIn:
            return 1 - std::sin(0.5f * kPi * (1 - t));
        case TweenMethod::EaseOut:
            return std::sin(0.5f * kPi * t);
        case TweenMethod::EaseInOut:
            return t - std::sin(2 * kPi * t) / (2 * kPi);
    }
    return t;
}
}  // namespace

// Written out so that onFinished, started_ and startTime_ keep their defaults. A new setting must
// be added here too, or clones lose it.
Tweener::Tweener(const Tweener& o)
    : Component(o),
      style(o.style),
      method(o.method),
      duration(o.duration),
      delay(o.delay),
      ignoreTimeScale(o.ignoreTimeScale),
      factor_(o.factor_),
      forward_(o.forward_) {}

void Tweener::Play(bool forward) {
    forward_ = forward;
    if (!Enabled()) {
        // A tween already running keeps its start time and only takes the new direction; one that
        // was off counts its delay anew.
        started_ = false;
        SetEnabled(true);
    }
    if (!started_) {
        // Time runs from now: this frame's animation stage already moves it.
        const engine::Time& t = GetWorld().GetTime();
        started_ = true;
        startTime_ = (ignoreTimeScale ? t.unscaledTime : t.time) + delay;
    }
    Sample(factor_, false);
}

void Tweener::ResetToBeginning() {
    started_ = false;
    factor_ = forward_ ? 0.0f : 1.0f;
    Sample(factor_, false);
}

void Tweener::Sample(float factor, bool finished) {
    float f = factor < 0 ? 0 : (factor > 1 ? 1 : factor);
    OnUpdate(Ease(method, f), finished);
}

void Tweener::Finish() {
    factor_ = forward_ ? 1.0f : 0.0f;
    Sample(factor_, true);
    // Off before the handlers run, so that Play called from one finds the tween disabled and
    // restarts it.
    SetEnabled(false);
    onFinished.Invoke();
}

// Skips the delay as well, and the finished handlers run inside Begin, before its caller has the
// pointer.
void Tweener::FinishIfInstant() {
    if (duration <= 0) Finish();
}

void Tweener::StepMotion(const engine::Time& time) {
    double now = ignoreTimeScale ? time.unscaledTime : time.time;
    float dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    if (!started_) {
        started_ = true;
        startTime_ = now + delay;
        dt = 0;  // the first pass samples where the tween stands
    }
    // Nothing is sampled during the delay. The first step after it adds its whole dt, not just the
    // part past the start.
    if (now < startTime_) return;
    if (duration <= 0) {
        Finish();
        return;
    }
    factor_ += (forward_ ? dt : -dt) / duration;
    switch (style) {
        case TweenStyle::Once:
            if (forward_ ? factor_ >= 1 : factor_ <= 0) {
                Finish();
                return;
            }
            break;
        case TweenStyle::Loop:
            // Going forward 1.25 wraps to 0.25; in reverse -0.25 wraps to -0.25 + 1 = 0.75.
            // Exactly 1 is kept.
            if (factor_ > 1) factor_ -= std::floor(factor_);
            if (factor_ < 0) factor_ -= std::floor(factor_);
            break;
        case TweenStyle::PingPong:
            if (factor_ > 1) {
                // The overshoot is reflected: 1.3 becomes 1 - 0.3 = 0.7, now heading back.
                factor_ = 1 - (factor_ - std::floor(factor_));
                forward_ = false;
            } else if (factor_ < 0) {
                factor_ = -factor_;
                // Folds away whole lengths after a long frame: -1.2 became 1.2 and now 0.2.
                factor_ -= std::floor(factor_);
                forward_ = true;
            }
            break;
    }
    Sample(factor_, false);
}

void Tweener::OnEnable() {
    UiSystem::Of(GetWorld()).motions.Add(this);
}

void Tweener::OnDisable() {
    if (UiSystem* s = UiSystem::Find(GetWorld())) s->motions.Remove(this);
}

// ---- values ----

engine::Vec3 TweenPosition::Value() const {
    return worldSpace ? GetNode()->Position() : GetNode()->LocalPosition();
}

void TweenPosition::SetValue(engine::Vec3 v) {
    if (worldSpace)
        GetNode()->SetPosition(v);
    else
        GetNode()->SetLocalPosition(v);
}

TweenPosition* TweenPosition::Begin(engine::Node& node, float duration, engine::Vec3 position,
                                    bool worldSpace) {
    auto* t = Prepare<TweenPosition>(node, duration);
    t->worldSpace = worldSpace;
    // Read after worldSpace is set, because Value chooses its space by it.
    t->from = t->Value();
    t->to = position;
    t->FinishIfInstant();
    return t;
}

void TweenScale::OnUpdate(float value, bool finished) {
    GetNode()->SetLocalScale(from + (to - from) * value);
}

TweenScale* TweenScale::Begin(engine::Node& node, float duration, engine::Vec3 scale) {
    auto* t = Prepare<TweenScale>(node, duration);
    t->from = node.LocalScale();
    t->to = scale;
    t->FinishIfInstant();
    return t;
}

void TweenRotation::OnUpdate(float value, bool finished) {
    GetNode()->SetLocalEuler(from + (to - from) * value);
}

TweenRotation* TweenRotation::Begin(engine::Node& node, float duration, engine::Vec3 euler) {
    auto* t = Prepare<TweenRotation>(node, duration);
    t->from = node.LocalEuler();
    t->to = euler;
    t->FinishIfInstant();
    return t;
}

float TweenAlpha::Value() const {
    // SetValue looks in the same order, so the start value is read from the component that will be
    // written.
    if (const Widget* w = GetNode()->GetComponent<Widget>()) return w->Alpha();
    if (const Panel* p = GetNode()->GetComponent<Panel>()) return p->alpha;
    return 1;
}

void TweenAlpha::SetValue(float a) {
    if (Widget* w = GetNode()->GetComponent<Widget>())
        w->SetAlpha(a);
    else if (Panel* p = GetNode()->GetComponent<Panel>())
        p->alpha = a;
}

TweenAlpha* TweenAlpha::Begin(engine::Node& node, float duration, float alpha) {
    auto* t = Prepare<TweenAlpha>(node, duration);
    t->from = t->Value();
    t->to = alpha;
    t->FinishIfInstant();
    return t;
}

void TweenColor::OnUpdate(float value, bool finished) {
    if (Widget* w = GetNode()->GetComponent<Widget>())
        w->color = {from.r + (to.r - from.r) * value, from.g + (to.g - from.g) * value,
                    from.b + (to.b - from.b) * value, from.a + (to.a - from.a) * value};
}

TweenColor* TweenColor::Begin(engine::Node& node, float duration, engine::Color color) {
    auto* t = Prepare<TweenColor>(node, duration);
    const Widget* w = node.GetComponent<Widget>();
    // Without a widget the tween still runs and finishes, but OnUpdate writes nothing.
    t->from = w ? w->color : engine::Color{};
    t->to = color;
    t->FinishIfInstant();
    return t;
}

}  // namespace widgets
