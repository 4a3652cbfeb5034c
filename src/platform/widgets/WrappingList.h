#pragma once
// An endless list out of a few items: sits on the content under a scroll view and, as the view moves, moves
// items that leave one end of the view to the other end, `itemSize` apart. onInitializeItem gets each item
// placed at a new index (and every item on the first pass): the item, its place among the children
// (wrapIndex) and the index along the list (realIndex: 0, 1, 2, ... rightwards or downwards). With
// minIndex < maxIndex items never move outside that range of indices.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/widgets/Handlers.h"

namespace widgets {

class ScrollView;

class WrappingList : public engine::Component {
    TZ_COMPONENT(WrappingList)
  public:
    float itemSize = 100;
    int minIndex = 0, maxIndex = 0;
    Callback<void(engine::Node* item, int wrapIndex, int realIndex)> onInitializeItem;

    WrappingList() = default;
    WrappingList(const WrappingList& o)
        : Component(o), itemSize(o.itemSize), minIndex(o.minIndex), maxIndex(o.maxIndex) {}

    // Orders the children by name and lines them up from the origin along the view's axis.
    void SortAndPlace();
    // Moves the items that left the view; called by itself whenever the view has moved.
    void Wrap();

  protected:
    void OnStart() override;
    void OnLateFrame() override;

  private:
    ScrollView* View() const;
    bool Horizontal() const;
    int RealIndex(const engine::Node& item) const;
    std::vector<engine::Handle<engine::Node>> items_;  // kept across frames: items may be destroyed
    engine::Vec2 lastClipOffset_;
    bool firstTime_ = true;
};

}  // namespace widgets
