#pragma once
// Per-object handler lists for UI events: click, press / release, drag and scroll. Handlers run in the
// order they were added and can be removed by the id Add returned. A clone of the object gets a listener
// without handlers (they belong to whoever added them at run time); the hold time is copied.
//
// Game code that drives a control from a script (a tutorial pressing a button for the player) invokes the
// handlers directly with InvokeClick / InvokePress; that bypasses hit testing, the blocking switches and
// the hold time.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/widgets/Handlers.h"
#include "platform/widgets/UiInput.h"

namespace widgets {

class EventListener : public engine::Component, public UiEventReceiver {
    TZ_COMPONENT(EventListener)
  public:
    HandlerList<engine::Node*> onClick;
    HandlerList<engine::Node*, bool> onPress;
    HandlerList<engine::Node*, engine::Vec2> onDrag;
    HandlerList<engine::Node*, float> onScroll;
    // A click less than this many real seconds after the last accepted one is ignored (0: none are).
    float holdTime = 0;

    EventListener() = default;
    EventListener(const EventListener& o) : Component(o), holdTime(o.holdTime) {}

    // The object's listener, added when it has none.
    static EventListener* Get(engine::Node& node);

    ListenerId AddClick(HandlerList<engine::Node*>::Fn fn) { return onClick.Add(std::move(fn)); }
    bool RemoveClick(ListenerId id) { return onClick.Remove(id); }
    ListenerId AddPress(HandlerList<engine::Node*, bool>::Fn fn) { return onPress.Add(std::move(fn)); }
    bool RemovePress(ListenerId id) { return onPress.Remove(id); }

    // Held by a touch (or a key binding) right now.
    bool IsPressed() const { return pressed_; }
    void InvokeClick() { onClick.Invoke(GetNode()); }
    void InvokePress(bool pressed) { onPress.Invoke(GetNode(), pressed); }

  protected:
    void OnUiPress(bool pressed) override;
    void OnUiClick() override;
    void OnUiDrag(engine::Vec2 delta) override { onDrag.Invoke(GetNode(), delta); }
    void OnUiScroll(float delta) override { onScroll.Invoke(GetNode(), delta); }
    void OnDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
    double lastClick_ = -1e30;
};

// A button is an object with a hit box and a listener: adds both (a box of the given size, or the size of
// the object's widget when the size is 0) and returns the listener.
EventListener* MakeButton(engine::Node& node, engine::Vec2 size = {});

}  // namespace widgets
