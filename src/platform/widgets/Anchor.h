#pragma once
// Keeps its object at a side or corner of a container widget, or of the UI camera's view when there is no
// container: the point is the side's point plus `relativeOffset` parts of the container's size plus
// `pixelOffset` screen pixels. It places the object when it starts and then every frame, or only once.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/widgets/Ref.h"
#include "platform/widgets/Widget.h"

namespace widgets {

class Anchor : public engine::Component {
    TZ_COMPONENT(Anchor)
  public:
    enum class Side { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };
    Side side = Side::Center;
    Ref<Widget> container;
    engine::Vec2 relativeOffset;
    engine::Vec2 pixelOffset;
    bool runOnlyOnce = false;

    // Places the object now (the world position's x and y; z stays).
    void UpdateAnchor();

  protected:
    void OnStart() override { UpdateAnchor(); }
    void OnFrame() override {
        if (!runOnlyOnce) UpdateAnchor();
    }
    void OnCloned(const engine::CloneMap& map) override { container.Remap(map); }
};

}  // namespace widgets
