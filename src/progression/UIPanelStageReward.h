#pragma once
// The stage reward popup "PanelStageReward": the one-time rewards for reaching stages, one row each,
// built once from the first row and refilled from the save data on every Show, scrolled to the first row
// that can be claimed.
#include <vector>

#include "frame/UIPanelBasic.h"

class ScrollViewPosition;
class UIPanelStageRewardContent;
namespace widgets {
class Grid;
}

class UIPanelStageReward : public UIPanelBasic {
    TZ_COMPONENT(UIPanelStageReward)
  public:
    // ---- screen data ----
    ScrollViewPosition* m_scrollView = nullptr;
    widgets::Grid* m_grid = nullptr;
    UIPanelStageRewardContent* m_obContent = nullptr;

    std::vector<UIPanelStageRewardContent*> rows;

    UIPanelStageReward() = default;
    // A copy points at its own widgets and starts without rows.
    UIPanelStageReward(const UIPanelStageReward& o);

    void Show() override;
    void UpdateWindow() override {}
    void RepaintWindow() override {}

  protected:
    void OnCloned(const engine::CloneMap& map) override;
};
