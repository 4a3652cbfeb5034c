#pragma once
// Tweens: a value of the object moved from `from` to `to` over `duration` seconds, played forward or in
// reverse. Time is real time by default (UI motion keeps running while the game is paused) or the scaled
// game time with ignoreTimeScale false. A tween runs while its component is enabled:
//   Play(forward)      switches it on and samples the current point at once; time runs from that
//                      frame's animation stage on, after `delay` (a tween switched on otherwise, say by
//                      showing its object, starts counting at its first animation pass, which only samples)
//   ResetToBeginning   back to the start of the current direction (0 forward, 1 in reverse), sampled
//   Once               at the end the last value is set, the component switches itself off and the
//                      finished handlers run (they may play it again)
//   Loop / PingPong    never finish; PingPong turns at each end
// A clone starts from the original's point but unstarted, and without its finished handlers.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/widgets/Handlers.h"
#include "platform/widgets/Motion.h"

namespace widgets {

enum class TweenStyle { Once, Loop, PingPong };
enum class TweenMethod { Linear, EaseIn, EaseOut, EaseInOut };

class Tweener : public engine::Component, public Motion {
  public:
    TweenStyle style = TweenStyle::Once;
    TweenMethod method = TweenMethod::Linear;
    float duration = 1;
    float delay = 0;
    bool ignoreTimeScale = true;
    HandlerList<> onFinished;

    Tweener() = default;
    Tweener(const Tweener& o);

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    void ResetToBeginning();
    // Reverses the direction without restarting.
    void Toggle() { forward_ = !forward_; }
    bool IsForward() const { return forward_; }
    // Progress 0 to 1 before easing.
    float TweenFactor() const { return factor_; }
    void SetTweenFactor(float f) { factor_ = f < 0 ? 0 : (f > 1 ? 1 : f); }
    // Applies the point `factor` (eased) to the object.
    void Sample(float factor, bool finished);

    void StepMotion(const engine::Time& time) override;

  protected:
    // Sets the tweened value for the eased point `value`.
    virtual void OnUpdate(float value, bool finished) = 0;
    void OnEnable() override;
    void OnDisable() override;

    // Gets or adds a T on `node` and restarts it forward from 0.
    template <class T>
    static T* Prepare(engine::Node& node, float duration) {
        T* t = node.GetComponent<T>();
        if (!t) t = node.AddComponent<T>();
        t->style = TweenStyle::Once;
        t->duration = duration;
        t->factor_ = 0;
        t->forward_ = true;
        t->started_ = false;
        t->SetEnabled(true);
        return t;
    }
    // After Prepare: a tween of no duration jumps to its end at once.
    void FinishIfInstant();

  private:
    void Finish();
    float factor_ = 0;
    bool forward_ = true;
    bool started_ = false;
    double startTime_ = 0;
};

class TweenPosition : public Tweener {
    TZ_COMPONENT(TweenPosition)
  public:
    engine::Vec3 from, to;
    bool worldSpace = false;
    engine::Vec3 Value() const;
    void SetValue(engine::Vec3 v);
    // Tweens from where the object is now to `position`.
    static TweenPosition* Begin(engine::Node& node, float duration, engine::Vec3 position,
                                bool worldSpace = false);

  protected:
    void OnUpdate(float value, bool finished) override { SetValue(from + (to - from) * value); }
};

class TweenScale : public Tweener {
    TZ_COMPONENT(TweenScale)
  public:
    engine::Vec3 from{1, 1, 1}, to{1, 1, 1};
    static TweenScale* Begin(engine::Node& node, float duration, engine::Vec3 scale);

  protected:
    void OnUpdate(float value, bool finished) override;
};

// Euler angles in degrees, interpolated per axis.
class TweenRotation : public Tweener {
    TZ_COMPONENT(TweenRotation)
  public:
    engine::Vec3 from, to;
    static TweenRotation* Begin(engine::Node& node, float duration, engine::Vec3 euler);

  protected:
    void OnUpdate(float value, bool finished) override;
};

// The alpha of the object's widget, or of its panel when it has no widget.
class TweenAlpha : public Tweener {
    TZ_COMPONENT(TweenAlpha)
  public:
    float from = 1, to = 1;
    float Value() const;
    void SetValue(float a);
    static TweenAlpha* Begin(engine::Node& node, float duration, float alpha);

  protected:
    void OnUpdate(float value, bool finished) override { SetValue(from + (to - from) * value); }
};

// The colour of the object's widget.
class TweenColor : public Tweener {
    TZ_COMPONENT(TweenColor)
  public:
    engine::Color from, to;
    static TweenColor* Begin(engine::Node& node, float duration, engine::Color color);

  protected:
    void OnUpdate(float value, bool finished) override;
};

}  // namespace widgets
