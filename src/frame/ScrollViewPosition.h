#pragma once
// Keeps a list's scroll view at a chosen item: it remembers where the view started (its position and its
// panel's clip offset) and scrolls by whole cells so that item `index` comes first, never past the end of
// the list. The scroll bars are hidden while the list is refilled and come back 0.5 s later.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/Ref.h"
#include "platform/widgets/ScrollView.h"

class ScrollViewPosition : public engine::Component {
    TZ_COMPONENT(ScrollViewPosition)
  public:
    // ---- screen data ----
    widgets::Ref<widgets::ScrollView> m_scrollView;
    widgets::Ref<widgets::Grid> m_grid;  // optional; its cell size is the item size
    int m_cellSizeOfCustom = 0;          // the item size without a grid
    bool m_isRevers = false;             // scrolls upward (vertical) or leftward (horizontal)

    // ---- computed ----
    engine::Vec3 m_originPosition;
    engine::Vec2 m_originClipOffset;
    float m_maxOffset = 0;
    bool m_isVertical = false;
    float m_cellSize = 0;
    int m_itemCount = 0;

    // Measures the list for `count` items.
    void Initialize(int count);
    // Scrolls so that item `index` is the first in view; nothing when every item fits.
    void SetPositionScrollView(int index);
    void ResetPosition();
    void ShowScrollBars();
    int GetItemCount() const { return m_itemCount; }
    widgets::ScrollView* GetScrollView() const { return m_scrollView.Get(); }

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void PlaceView(engine::Vec3 position, engine::Vec2 clipOffset);
    engine::TimerId showBarsTimer_ = 0;
};
