#pragma once
// The missions and daily quests screen "PanelMission": tab 0 the daily quests, which reset every day, tab 1
// the missions, long goals in steps. Each tab is a scrolling list of rows built once from its first row and
// refilled on every repaint; opening a list scrolls to its first row with a reward waiting. While enabled it
// counts down to the daily reset and marks the tabs with a reward waiting, once a second.
#include <array>
#include <vector>

#include "frame/UIPanelBasic.h"

class ScrollViewPosition;
class ToggleButton;
class UIPanelMissionContent;
namespace widgets {
class Grid;
class Label;
}  // namespace widgets

class UIPanelMission : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMission)
  public:
    static constexpr float kScrollDelaySeconds = 0.1f;

    // ---- screen data ----
    std::array<ToggleButton*, 2> m_btnTabs{};
    std::array<engine::Node*, 2> m_obType{};
    engine::Node* m_noticDailyQuest = nullptr;
    engine::Node* m_noticMission = nullptr;
    widgets::Label* m_strRefreshDailyQuest = nullptr;
    UIPanelMissionContent* m_obContentDaily = nullptr;
    UIPanelMissionContent* m_obContentMission = nullptr;
    ScrollViewPosition* m_scrollViewOfDaily = nullptr;
    ScrollViewPosition* m_scrollViewOfMission = nullptr;
    widgets::Grid* m_gridDaily = nullptr;
    widgets::Grid* m_gridMission = nullptr;

    // ---- state ----
    int tabIndex = 0;
    std::vector<UIPanelMissionContent*> dailyCells;
    std::vector<UIPanelMissionContent*> missionCells;

    UIPanelMission() = default;
    // A copy points at its own widgets and starts without rows.
    UIPanelMission(const UIPanelMission& o);

    void Show() override;
    void RepaintWindow() override;
    void UpdateWindow() override {}
    void OnPressTab(engine::Node* button, bool pressed);
    void UpdateRefreshDailyQuest();

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void BuildList(bool daily);
    void StartScroll();
    engine::Routine ScrollLater(ScrollViewPosition* keeper, int index);

    // The list and row to scroll to once the screen is shown; -1 for none.
    ScrollViewPosition* m_scrollKeeper = nullptr;
    int m_scrollIndex = -1;
};
