#pragma once
// The touch area of a UI object: a box in the object's own space, hit-tested by the UI input. It is UI
// only (not a physics collider) and is switched on and off like any component, which is how a button's
// touch area is disabled.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace widgets {

class HitBox : public engine::Component {
    TZ_COMPONENT(HitBox)
  public:
    engine::Vec2 center;
    engine::Vec2 size{100, 100};
    bool fitWidget = true;  // follow the rectangle of the widget on the same object, when there is one

    // The box in the object's space.
    engine::Rect LocalBox() const;
    // A world point lies in the box (never for an object scaled to nothing).
    bool ContainsWorld(engine::Vec3 world) const;
    engine::Vec3 WorldCenter() const;
    // Depth for picking the topmost box: the widget on the object, else the lowest widget below it.
    int WidgetDepth() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace widgets
