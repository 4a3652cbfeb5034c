#pragma once
// The game's layout of list items of different sizes. Items stack top to bottom in a column; a column that
// would grow taller than `maxHeight` is closed and the next item opens a column to its right; an item with
// a hint can open a new column or a new row of columns below everything laid out so far. At the end the
// whole table is shifted so that its `pivot` point sits at the table's origin.
//
// Set up entirely in screen data. It lays out when it starts, once in the late step after it is enabled or
// `repositionNow(true)`, and on Reposition(); between layouts it stays switched off and costs nothing.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/widgets/Handlers.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Widget.h"

// Marks one item of a UISimpleTable.
class UISimpleTableHint : public engine::Component {
    TZ_COMPONENT(UISimpleTableHint)
  public:
    bool startNewColumn = false;  // closes the column before this item (only with a height limit)
    bool startNewRow = false;     // starts a row of columns below the lowest column so far
    bool ignoreWidth = false;     // the item does not widen its column (unless it opens the column)
};

class UISimpleTable : public engine::Component {
    TZ_COMPONENT(UISimpleTable)
  public:
    // ---- screen data ----
    int maxHeight = 0;      // height limit of a column; 0 or less: none
    bool inverted = false;  // kept with the data; the layout does not read it
    widgets::Pivot cellAlignment = widgets::Pivot::TopLeft;
    widgets::Pivot pivot = widgets::Pivot::TopLeft;
    bool hideInactive = true;  // hidden items are neither placed nor measured
    bool keepWithinPanel = false;
    engine::Vec2 padding;
    engine::Vec2 spacing;
    widgets::Callback<void()> onReposition;

    // ---- state ----
    widgets::Panel* m_panel = nullptr;  // the clipping panel at or above the table
    bool m_initDone = false;
    bool m_repositionNow = false;

    UISimpleTable() = default;
    UISimpleTable(const UISimpleTable& o);

    // Lays out now; with `force` the anchors below are placed first so that the sizes are current.
    virtual void Reposition(bool force);
    void Reposition() { Reposition(false); }
    // True asks for a layout in the next late step (and switches the table on for it); false does nothing.
    void repositionNow(bool value);
    // The direct children in order, without the hidden ones when hideInactive is set.
    std::vector<engine::Node*> GetChildList() const;
    virtual void Init();

  protected:
    void OnEnable() override { m_repositionNow = true; }
    void OnStart() override;
    void OnLateFrame() override;

  private:
    // Places items_ (measured into bounds_) column by column, then applies the pivot.
    void LayoutItems();
    void LayoutColumn(size_t start, size_t end, float& x, float& y);

    // Scratch of a layout: items and their scaled bounds.
    std::vector<engine::Node*> items_;
    std::vector<engine::Bounds> bounds_;
};
