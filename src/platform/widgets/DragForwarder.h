#pragma once
// Something a finger drags: a scroll view, or a game component such as a draggable camera. A forwarder on
// a UI object hands the object's press, drag and scroll events to its target, so touches on the items of a
// list (or on a picture) move the list (or the camera). Without a target it forwards to the nearest scroll
// view above it.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/widgets/Ref.h"
#include "platform/widgets/UiInput.h"

namespace widgets {

class DragReceiver {
  public:
    virtual ~DragReceiver() = default;
    virtual void Press(bool pressed) {}
    // `delta` in screen pixels.
    virtual void Drag(engine::Vec2 delta) {}
    virtual void Scroll(float delta) {}
};

class DragForwarder : public engine::Component, public UiEventReceiver {
    TZ_COMPONENT(DragForwarder)
  public:
    Ref<engine::Component> target;  // a component that is a DragReceiver

    DragReceiver* Target() const;

  protected:
    void OnUiPress(bool pressed) override {
        if (DragReceiver* r = Target()) r->Press(pressed);
    }
    void OnUiDrag(engine::Vec2 delta) override {
        if (DragReceiver* r = Target()) r->Drag(delta);
    }
    void OnUiScroll(float delta) override {
        if (DragReceiver* r = Target()) r->Scroll(delta);
    }
    void OnCloned(const engine::CloneMap& map) override { target.Remap(map); }
};

}  // namespace widgets
