#pragma once
// Lays out children of different sizes in rows of `columns` items (0: one row), each measured by the
// widgets under it (scaled by its local scale). A column is as wide as its widest item and a row as tall as
// its tallest; an item sits in its cell by `cellAlignment`, with `padding` on every side of every cell.
// Rows run downwards (Down) or upwards (Up) from the table's origin; a pivot other than TopLeft shifts the
// items so that that point of the whole table sits at the origin. Layout timing as for the grid.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/widgets/Handlers.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Widget.h"

namespace widgets {

class Table : public engine::Component {
    TZ_COMPONENT(Table)
  public:
    enum class Direction { Down, Up };
    int columns = 0;
    Direction direction = Direction::Down;
    LayoutSorting sorting = LayoutSorting::None;
    LayoutOrder customOrder;
    Pivot pivot = Pivot::TopLeft;
    Pivot cellAlignment = Pivot::TopLeft;
    bool hideInactive = true;
    bool keepWithinPanel = false;
    engine::Vec2 padding;
    Callback<void()> onReposition;

    void Reposition();
    void SetRepositionNow(bool now) {
        if (now) reposition_ = true;
    }
    void GetChildList(std::vector<engine::Node*>& out) const;

  protected:
    void OnStart() override { Reposition(); }
    void OnLateFrame() override {
        if (reposition_) Reposition();
    }

  private:
    bool reposition_ = false;
    std::vector<engine::Node*> items_;
    std::vector<engine::Bounds> bounds_;
    std::vector<float> colWidth_, rowHeight_;
};

}  // namespace widgets
