#pragma once
// Values from 0 to 1: a progress bar shows one through its foreground widget (a filled sprite's fill), a
// slider lets the player set it by pressing or dragging along the bar, and a scroll bar shows a scroll
// view's position with a bar size.
//
// Setting the value from code does not notify; only a player's change runs the change handlers. A screen
// that fills its sliders when it is shown therefore never looks like a player moving them (the options and
// pause screens would otherwise apply and save the volume on the next lifted finger). Set(value, true)
// notifies explicitly. Handlers run only when the value actually changes.
#include "platform/engine/Component.h"
#include "platform/widgets/Handlers.h"
#include "platform/widgets/Ref.h"
#include "platform/widgets/UiInput.h"
#include "platform/widgets/Widget.h"

namespace widgets {

enum class BarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class ProgressBar : public engine::Component {
    TZ_COMPONENT(ProgressBar)
  public:
    Ref<Widget> foreground;
    BarDirection direction = BarDirection::LeftToRight;
    HandlerList<float> onChange;

    float Value() const { return value_; }
    void SetValue(float v) { Set(v, false); }
    void Set(float v, bool notify);

  protected:
    void OnCloned(const engine::CloneMap& map) override { foreground.Remap(map); }
    // The share of the bar the point (in the bar object's space) stands at, along the direction.
    float ValueAt(engine::Vec2 local, const engine::Rect& bar) const;

  private:
    void Show();
    float value_ = 1;
};

class Slider : public ProgressBar, public UiEventReceiver {
    TZ_COMPONENT(Slider)
  protected:
    void OnUiPress(bool pressed) override;
    void OnUiDrag(engine::Vec2 delta) override;

  private:
    // Takes the value from the current touch's point on the bar (the widget on the slider's object).
    void SetFromTouch();
};

class ScrollBar : public ProgressBar {
    TZ_COMPONENT(ScrollBar)
  public:
    float barSize = 1;  // the visible share of the content, 0 to 1
};

}  // namespace widgets
