#pragma once
// A list that the finger drags inside a clipping panel (on the same object). Dragging moves the object and
// shifts the panel's clip offset back, so the region stays where it is while the content slides; movement
// is along one axis or both. After release the content keeps its momentum, damped (real time), and is held
// inside the region: at once, or with MomentumAndSpring by springing back (dragging past an edge then moves
// at half speed). The wheel scrolls it. Scroll bars show the position; their visibility follows
// `showScrollBars` (a hidden bar has alpha 0).
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/widgets/DragForwarder.h"
#include "platform/widgets/Handlers.h"
#include "platform/widgets/Motion.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Ref.h"
#include "platform/widgets/UiInput.h"

namespace widgets {

class ScrollView : public engine::Component, public UiEventReceiver, public DragReceiver {
    TZ_COMPONENT(ScrollView)
  public:
    enum class Movement { Horizontal, Vertical, Unrestricted };
    enum class DragEffect { None, Momentum, MomentumAndSpring };
    enum class ShowCondition { Always, OnlyIfNeeded, WhenDragging };

    Movement movement = Movement::Horizontal;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;
    bool smoothDragStart = true;  // the first drag event after a press only starts the drag
    float momentumAmount = 35;
    float scrollWheelFactor = 0.25f;
    ShowCondition showScrollBars = ShowCondition::OnlyIfNeeded;
    Ref<ScrollBar> horizontalScrollBar;
    Ref<ScrollBar> verticalScrollBar;
    Callback<void()> onDragStarted;
    Callback<void()> onDragFinished;
    Callback<void()> onStoppedMoving;
    engine::Vec3 currentMomentum;  // world units per 1/60 s

    ScrollView() = default;
    ScrollView(const ScrollView& o);

    Panel* GetPanel() const;
    // The content (every widget below the object) in the object's space.
    engine::Bounds Bounds() const;
    bool CanMoveHorizontally() const;
    bool CanMoveVertically() const;
    bool IsDragging() const { return pressed_ && dragStarted_; }

    // Moves by an offset in the object's own space / in world space, keeping the clip region in place.
    void MoveRelative(engine::Vec3 local);
    void MoveAbsolute(engine::Vec3 world);
    // Brings the content back inside the region (a spring unless `instant` or without MomentumAndSpring).
    // True when it was outside.
    bool RestrictWithinBounds(bool instant);
    void UpdateScrollbars();
    void DisableSpring();

    void Press(bool pressed) override;
    void Drag(engine::Vec2 delta) override;
    void Scroll(float delta) override;

  protected:
    void OnUiPress(bool pressed) override { Press(pressed); }
    void OnUiDrag(engine::Vec2 delta) override { Drag(delta); }
    void OnUiScroll(float delta) override { Scroll(delta); }
    void OnLateFrame() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    engine::Vec3 KeepAllowedAxes(engine::Vec3 world) const;
    engine::Vec2 ConstrainOffset() const;
    void ShowBar(ScrollBar* bar, bool needed);

    bool pressed_ = false;
    bool dragStarted_ = false;
    bool moving_ = false;
    float scroll_ = 0;
};

// Springs a panel's object to a local position (real time), shifting the clip offset back as a scroll
// view's drag does; it switches itself off on arrival and runs its finished handlers.
class PanelSpring : public engine::Component, public Motion {
    TZ_COMPONENT(PanelSpring)
  public:
    engine::Vec3 target;
    float strength = 10;
    HandlerList<> onFinished;

    static PanelSpring* Begin(engine::Node& panelObject, engine::Vec3 localPosition, float strength);
    void StepMotion(const engine::Time& time) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace widgets
