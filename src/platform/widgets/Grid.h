#pragma once
// Lays its direct children out in cells of one size: along rows (Horizontal) or columns (Vertical),
// `maxPerLine` cells to a line (0: a single line). The first cell sits at the grid's origin, later ones to
// the right and downwards; a pivot other than TopLeft shifts all cells so that that point of the cell block
// sits at the origin. It lays out when it starts, in the late step after `SetRepositionNow(true)`, and on
// Reposition(); onReposition runs after each layout.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/widgets/Handlers.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Widget.h"

namespace widgets {

class Grid : public engine::Component {
    TZ_COMPONENT(Grid)
  public:
    enum class Arrangement { Horizontal, Vertical };
    Arrangement arrangement = Arrangement::Horizontal;
    LayoutSorting sorting = LayoutSorting::None;
    LayoutOrder customOrder;
    Pivot pivot = Pivot::TopLeft;
    int maxPerLine = 0;
    float cellWidth = 200;
    float cellHeight = 200;
    bool hideInactive = true;
    bool keepWithinPanel = false;
    Callback<void()> onReposition;

    void Reposition();
    void SetRepositionNow(bool now) {
        if (now) reposition_ = true;
    }
    // The children in layout order.
    void GetChildList(std::vector<engine::Node*>& out) const;

  protected:
    void OnStart() override { Reposition(); }
    void OnLateFrame() override {
        if (reposition_) Reposition();
    }

  private:
    bool reposition_ = false;
    std::vector<engine::Node*> items_;
};

}  // namespace widgets
